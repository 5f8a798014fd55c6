#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "core/settings.h"
#include "studio/shortcut/panel_window_system.h"
#include "ui/view/one_shot.h"
#include "ui/view/signal_channel.h"

namespace nesk::studio::shortcut {

// A recording's outcome: the combination typed, or none when it was cancelled.
using RecordedKey = std::optional<core::Hotkey>;

// What the panel and its window's subclass share, on the UI thread only. A recording is in
// progress exactly while `pending_recording` is present.
struct ShortcutCell {
  explicit ShortcutCell(ui::SignalSender sender, const PanelWindowSystem& window_system)
      : wake_sender(std::move(sender)), system(&window_system) {}

  // One queued wake-up at most: a burst of settings requests wakes the panel once.
  ui::SignalSender wake_sender;
  std::optional<ui::OneShotSender<RecordedKey>> pending_recording;
  // The pair the resident has registered, as the recording was started with: the only
  // combination a forwarded hotkey may carry.
  std::optional<core::Hotkey> registered_hotkey;
  const PanelWindowSystem* system;
};

// The panel's link to its window's subclass.
struct ShortcutField {
  std::shared_ptr<ShortcutCell> cell;
  HWND window = nullptr;
  // For the task that answers settings requests; it closes once the panel and the subclass both
  // let the cell go.
  ui::SignalReceiver wake_receiver;
};

// Starts a recording: a previous one still pending reads as cancelled. `registered` is what the
// resident holds now (the panel's active hotkey); while the window carries the recording
// property, the resident forwards a press of it instead of starting a capture.
ui::OneShotReceiver<RecordedKey> start_recording(ShortcutField& field, std::optional<core::Hotkey> registered);

// Ends a recording in progress with `result`; nothing when none is in progress.
void finish_recording(HWND window, ShortcutCell& cell, RecordedKey result);

}  // namespace nesk::studio::shortcut
