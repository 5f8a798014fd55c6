/*
 * Runs as a UI-thread coroutine that wakes on each signal from the change delegate. On each wake
 * it rereads the accent from the global's registered settings object.
 */
#include "studio/design/windows_accent/accent_watcher.h"

#include "studio/design/windows_accent/accent_colour.h"
#include "studio/design/windows_accent/windows_accent.h"

namespace nesk::studio::design {

ui::UiTask accent_watcher(ui::SignalReceiver receiver, ui::Globals& globals) {
  for (;;) {
    const bool signalled = co_await receiver.next();
    // A false result means the channel has closed, which ends the task.
    if (!signalled) break;
    const WindowsAccentColour* current = globals.get<WindowsAccentColour>();
    // Signals are skipped while the global is missing or holds no registration.
    if (current == nullptr || current->registration.settings() == nullptr) continue;
    const std::optional<std::uint32_t> accent = read_accent(*current->registration.settings());
    // Observers hear of a change only.
    if (!accent || current->accent == accent) continue;
    globals.update<WindowsAccentColour>([&accent](WindowsAccentColour& value) { value.accent = accent; });
  }
}

}  // namespace nesk::studio::design
