#include "studio/shortcut/shortcut_tasks.h"

namespace nesk::studio::shortcut {

ui::UiTask recording_task(ui::OneShotReceiver<RecordedKey> receiver, ui::ForegroundExecutor::Poster ui,
                          std::function<void(RecordedKey)> on_result) {
  const std::optional<RecordedKey> outcome = co_await receiver.value();
  const RecordedKey result = outcome ? *outcome : std::nullopt;
  ui.post([on_result = std::move(on_result), result] { on_result(result); });
}

ui::UiTask settings_request_task(ui::SignalReceiver wake_receiver, std::function<bool()> on_request) {
  for (;;) {
    const bool woken = co_await wake_receiver.next();
    if (!woken || !on_request()) break;
  }
}

}  // namespace nesk::studio::shortcut
