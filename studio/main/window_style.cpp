/*
 * Gives a studio window its final look before it is first shown: caption, popup and tool-window
 * styles, corner shape, topmost position and size. bring_forward runs after it, once the window is
 * visible.
 */
#include "studio/main/window_style.h"

#include <dwmapi.h>

#include <string>

#include "core/unicode.h"
#include "studio/main/startup_outcome.h"

namespace nesk::studio {
namespace {

// Not in every SDK's headers.
constexpr DWORD kCornerPreference = 33;
constexpr DWORD kSquareCorners = 1;
constexpr DWORD kRoundCorners = 2;

}  // namespace

std::wstring studio_window_caption(std::string_view name) { return L"tavrin.nesk \u2022 " + core::to_wide(name); }

void style_popup_window(HWND window, std::string_view name, const core::IntRect& rect) {
  // Handled as 32 bits: the upper half of the pointer-sized value is written as 0.
  const auto style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
  SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>((style & 0x7F30FFFFu) | WS_POPUP));
  const auto ex_style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  // WS_EX_TOOLWINDOW keeps the window off the taskbar and out of the Alt+Tab list.
  SetWindowLongPtrW(window, GWL_EXSTYLE, static_cast<LONG_PTR>((ex_style & 0xFFFBFF7Fu) | WS_EX_TOOLWINDOW));
  const DWORD corners = name == CAPTURE_WINDOW ? kSquareCorners : kRoundCorners;
  DwmSetWindowAttribute(window, kCornerPreference, &corners, sizeof corners);
  SetWindowTextW(window, studio_window_caption(name).c_str());
  // SWP_FRAMECHANGED makes the style changes above take effect on the frame; without it the old
  // frame would stay until the next frame change.
  SetWindowPos(window, HWND_TOPMOST, rect.x, rect.y, static_cast<int>(rect.width), static_cast<int>(rect.height),
               SWP_FRAMECHANGED);
}

void bring_forward(HWND window, std::string_view name) {
  SetForegroundWindow(window);
  // SetForegroundWindow may be refused, so focus is set only when the window really came to the
  // front.
  if (name == CAPTURE_WINDOW && GetForegroundWindow() == window) SetFocus(window);
}

}  // namespace nesk::studio
