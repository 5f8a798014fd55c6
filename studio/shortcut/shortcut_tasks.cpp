#include "studio/shortcut/shortcut_tasks.h"

#include <memory>

namespace nesk::studio::shortcut {
namespace {

// Gives the running task's liveness without suspending: it expires when the task's handle is
// dropped.
struct TaskAlive {
  std::weak_ptr<ui::UiTask::Alive> alive;
  bool await_ready() { return false; }
  bool await_suspend(ui::UiTask::Handle task) {
    alive = task.promise().alive;
    return false;
  }
  std::weak_ptr<ui::UiTask::Alive> await_resume() { return alive; }
};

}  // namespace

ui::UiTask recording_task(ui::OneShotReceiver<RecordedKey> receiver, ui::ForegroundExecutor::Poster ui,
                          std::function<void(RecordedKey)> on_result) {
  const std::weak_ptr<ui::UiTask::Alive> alive = co_await TaskAlive{};
  const std::optional<RecordedKey> outcome = co_await receiver.value();
  const RecordedKey result = outcome ? *outcome : std::nullopt;
  // A panel that dropped the task meanwhile (a page change) no longer wants the outcome.
  ui.post([alive, on_result = std::move(on_result), result] {
    if (alive.lock()) on_result(result);
  });
}

ui::UiTask settings_request_task(ui::SignalReceiver wake_receiver, std::function<bool()> on_request) {
  for (;;) {
    const bool woken = co_await wake_receiver.next();
    if (!woken || !on_request()) break;
  }
}

}  // namespace nesk::studio::shortcut
