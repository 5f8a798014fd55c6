#pragma once

#include <activation.h>

#include <cstdint>
#include <cwchar>
#include <thread>
#include <variant>
#include <vector>

#include "core/com_ptr.h"
#include "studio/capture/capture_com_object.h"
#include "studio/design/windows_accent/accent_platform.h"
#include "studio/design/windows_accent/ui_settings_abi.h"

namespace nesk::studio::design {

// A UISettings object as a test scripts it. UI thread only, but for raise().
class FakeUiSettings final : public ComObject<IUISettings3> {
 public:
  static constexpr std::int64_t TOKEN = 0x1234'5678'9ABC;

  // What GetColorValue answers: a colour or a failure.
  std::variant<UiColor, HRESULT> colour = UiColor{0xFF, 0x00, 0x78, 0xD4};
  int reads = 0;
  HRESULT registering = S_OK;
  // The registered delegate, kept as Windows keeps it.
  core::ComPtr<IColorValuesChangedHandler> handler;
  std::vector<std::int64_t> removed;

  // Windows raising ColorValuesChanged `times` times from a thread of its own.
  void raise(int times = 1) {
    std::thread([delegate = handler, times] {
      for (int i = 0; i < times; ++i) EXPECT_EQ(delegate->Invoke(nullptr, nullptr), S_OK);
    }).join();
  }

  // The count after one more AddRef and Release.
  ULONG references() {
    AddRef();
    return Release();
  }

  HRESULT STDMETHODCALLTYPE GetColorValue(std::int32_t desired, UiColor* value) override {
    ++reads;
    if (desired != UI_COLOR_TYPE_ACCENT || value == nullptr) return E_INVALIDARG;
    if (const auto* failure = std::get_if<HRESULT>(&colour)) return *failure;
    *value = std::get<UiColor>(colour);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_ColorValuesChanged(IColorValuesChangedHandler* delegate,
                                                   EventRegistrationToken* token) override {
    if (FAILED(registering)) return registering;
    handler = core::ComPtr<IColorValuesChangedHandler>::share(delegate);
    token->value = TOKEN;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_ColorValuesChanged(EventRegistrationToken token) override {
    removed.push_back(token.value);
    if (token.value == TOKEN) handler.reset();
    return S_OK;
  }
};

// The UISettings class's activation factory, making `settings`.
class FakeUiSettingsFactory final : public ComObject<IActivationFactory> {
 public:
  explicit FakeUiSettingsFactory(core::ComPtr<FakeUiSettings> made) : settings_(std::move(made)) {}

  HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** instance) override {
    IUISettings3* settings = settings_.get();
    settings->AddRef();
    *instance = settings;
    return S_OK;
  }

 private:
  core::ComPtr<FakeUiSettings> settings_;
};

// The Windows Runtime as a test sets it: the UISettings class is the fake, missing, or only
// there once the thread joined the multithreaded apartment.
struct FakeAccentSystem {
  HRESULT activation = S_OK;
  bool needs_apartment = false;
  bool joined = false;
  core::ComPtr<FakeUiSettings> settings = core::ComPtr<FakeUiSettings>::adopt(new FakeUiSettings);

  AccentPlatform platform() {
    return AccentPlatform{
        .activation_factory =
            [this](const wchar_t* class_name, REFIID iid, void** factory) {
              *factory = nullptr;
              if (std::wcscmp(class_name, UI_SETTINGS_CLASS) != 0) return REGDB_E_CLASSNOTREG;
              if (needs_apartment && !joined) return CO_E_NOTINITIALIZED;
              if (FAILED(activation)) return activation;
              auto made = core::ComPtr<FakeUiSettingsFactory>::adopt(new FakeUiSettingsFactory(settings));
              return made->QueryInterface(iid, factory);
            },
        .join_multithreaded_apartment =
            [this] {
              joined = true;
              return S_OK;
            },
    };
  }
};

}  // namespace nesk::studio::design
