/*
 * Creates a UISettings object through the injected platform calls: it fetches the activation
 * factory, activates the default instance and queries IUISettings3. Each failing step returns an
 * error that names the stage, with the HRESULT's message as detail.
 */
#include "studio/design/windows_accent/ui_settings_activation.h"

#include <activation.h>

#include "studio/capture/capture_hresult.h"

namespace nesk::studio::design {

core::Result<core::ComPtr<IUISettings3>> activate_ui_settings(const AccentPlatform& platform) {
  core::ComPtr<IActivationFactory> factory;
  HRESULT result = platform.activation_factory(UI_SETTINGS_CLASS, __uuidof(IActivationFactory), factory.put_void());
  // CO_E_NOTINITIALIZED means the thread has no apartment, so it joins the multithreaded one and
  // asks once more; any other failure skips the retry.
  if (result == CO_E_NOTINITIALIZED && SUCCEEDED(platform.join_multithreaded_apartment())) {
    result = platform.activation_factory(UI_SETTINGS_CLASS, __uuidof(IActivationFactory), factory.put_void());
  }
  if (FAILED(result)) return core::Error{"UISettings unavailable", {studio::hresult_error(result).message}};
  // A call that succeeds yet leaves the factory null is still treated as unavailable.
  if (!factory) return core::Error{"UISettings unavailable", {"no activation factory"}};

  core::ComPtr<IInspectable> instance;
  result = factory->ActivateInstance(instance.put());
  if (FAILED(result)) return core::Error{"UISettings not created", {studio::hresult_error(result).message}};
  core::ComPtr<IUISettings3> settings;
  result = instance.as(settings);
  if (FAILED(result)) return core::Error{"UISettings lacks colours", {studio::hresult_error(result).message}};
  return settings;
}

}  // namespace nesk::studio::design
