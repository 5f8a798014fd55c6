/*
 * Starts and ends recordings on the cell that the panel shares with its window's subclass, marking
 * the window with a property meanwhile.
 */
#include "studio/shortcut/shortcut_cell.h"

#include "core/protocol.h"

namespace nesk::studio::shortcut {

ui::OneShotReceiver<RecordedKey> start_recording(ShortcutField& field, std::optional<core::Hotkey> registered) {
  auto [sender, receiver] = ui::make_one_shot<RecordedKey>();
  ShortcutCell& cell = *field.cell;
  cell.pending_recording = std::move(sender);
  cell.registered_hotkey = registered;
  SetPropW(field.window, core::RECORDING_PROPERTY, reinterpret_cast<HANDLE>(1));
  return receiver;
}

void finish_recording(HWND window, ShortcutCell& cell, RecordedKey result) {
  if (!cell.pending_recording) return;
  const ui::OneShotSender<RecordedKey> sender = std::move(*cell.pending_recording);
  // The optional is emptied before sending, so whatever the send sets off finds no recording in
  // progress.
  cell.pending_recording.reset();
  RemovePropW(window, core::RECORDING_PROPERTY);
  sender.send(result);
}

}  // namespace nesk::studio::shortcut
