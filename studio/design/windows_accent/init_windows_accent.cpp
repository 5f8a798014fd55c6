/*
 * Sets up the accent colour at start-up. It activates UISettings, registers a change delegate on
 * it, stores the first colour and the registration in the WindowsAccentColour global, then spawns
 * the watcher that consumes the delegate's signals. Each step that fails leaves a global without
 * colour or without registration, never an error.
 */
#include "studio/design/windows_accent/init_windows_accent.h"

#include <optional>
#include <utility>

#include "studio/design/windows_accent/accent_change_delegate.h"
#include "studio/design/windows_accent/accent_colour.h"
#include "studio/design/windows_accent/accent_watcher.h"
#include "studio/design/windows_accent/ui_settings_activation.h"
#include "studio/design/windows_accent/windows_accent.h"

namespace nesk::studio::design {

void init_windows_accent(ui::Globals& globals, ui::ForegroundExecutor& ui_thread, const AccentPlatform& platform) {
  core::Result<core::ComPtr<IUISettings3>> activated = activate_ui_settings(platform);
  if (!activated) {
    // An empty value is still installed, so readers of the global always find one.
    globals.set(WindowsAccentColour{});
    return;
  }
  core::ComPtr<IUISettings3> settings = std::move(activated).value();

  auto [sender, receiver] = ui::make_signal_channel();
  std::optional<std::int64_t> token;
  // If the delegate cannot be allocated, token stays empty: the colour is read once and never
  // watched.
  if (AccentChangeDelegate* created = AccentChangeDelegate::create(std::move(sender))) {
    // Windows keeps its own reference while registered.
    const auto delegate = core::ComPtr<IColorValuesChangedHandler>::adopt(created);
    EventRegistrationToken registered{};
    if (SUCCEEDED(settings->add_ColorValuesChanged(delegate.get(), &registered))) token = registered.value;
  }

  WindowsAccentColour value;
  value.accent = read_accent(*settings.get());
  // Without a registration nothing would keep the object useful.
  if (token) value.registration = AccentRegistration(settings.detach(), *token);
  // Releases the settings object when no registration took it over; after detach there is nothing
  // left to release.
  settings.reset();
  // Installed before the watcher's first step, which reads it.
  globals.set(std::move(value));
  // Without a token the receiver is dropped here and no watcher runs.
  if (token) spawn_detached(ui_thread, accent_watcher(std::move(receiver), globals));
}

}  // namespace nesk::studio::design
