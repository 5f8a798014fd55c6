#pragma once

// The binary interfaces of Windows.UI.ViewManagement.UISettings that the accent watcher calls.
// The mingw-w64 headers do not declare them, so they are written here from the documented ABI:
// methods in vtable order after IUnknown (slots 0-2) and IInspectable (slots 3-5).

#include <windows.h>
#include <eventtoken.h>
#include <inspectable.h>

#include <cstdint>

namespace nesk::studio::design {

// Windows.UI.Color: the bytes in this order.
struct UiColor {
  std::uint8_t A;
  std::uint8_t R;
  std::uint8_t G;
  std::uint8_t B;
};

// Windows.UI.ViewManagement.UIColorType.Accent.
inline constexpr std::int32_t UI_COLOR_TYPE_ACCENT = 5;

inline constexpr wchar_t UI_SETTINGS_CLASS[] = L"Windows.UI.ViewManagement.UISettings";

// TypedEventHandler<UISettings, IInspectable>: the ColorValuesChanged delegate. The sender is
// the UISettings object's default interface.
struct IColorValuesChangedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IInspectable* sender, IInspectable* args) = 0;
};

// Windows.UI.ViewManagement.IUISettings3.
struct IUISettings3 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE GetColorValue(std::int32_t desired, UiColor* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_ColorValuesChanged(IColorValuesChangedHandler* handler,
                                                           EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_ColorValuesChanged(EventRegistrationToken token) = 0;
};

}  // namespace nesk::studio::design

__CRT_UUID_DECL(nesk::studio::design::IColorValuesChangedHandler, 0x2dbdba9d, 0x20da, 0x519d, 0x90, 0x78, 0x09,
                0xf8, 0x35, 0xbc, 0x5b, 0xc7)
__CRT_UUID_DECL(nesk::studio::design::IUISettings3, 0x03021be4, 0x5254, 0x4781, 0x81, 0x94, 0x51, 0x68, 0xf7,
                0xd0, 0x6d, 0x7b)
