#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "ui/background_pool.h"
#include "ui/foreground_executor.h"

namespace nesk::ui {

// A background job whose result comes back to the UI thread. Dropping the handle cancels the
// return: the job itself may still run to its end, but `then` is never called. A view keeps
// the handle in a field, so that closing the view drops the work's effect with it.
class [[nodiscard]] Task {
 public:
  Task() = default;
  bool pending() const { return token_ != nullptr; }
  // Cancels now, as dropping does.
  void cancel() { token_.reset(); }

  template <class Job, class Then>
  friend Task run_in_background(BackgroundPool& pool, ForegroundExecutor& ui, Job job, Then then);

 private:
  struct Token {};
  explicit Task(std::shared_ptr<Token> token) : token_(std::move(token)) {}
  std::shared_ptr<Token> token_;
};

// Runs `job()` on the pool, then `then(result)` (or `then()` for a job that returns nothing) on
// the UI thread while the task handle lives. Only the UI thread locks or drops the token; the
// pool thread merely carries a weak reference. Job and continuation are shared rather than
// copied, so that move-only results pass, and may be destroyed on either thread: they should
// hold views through WeakView.
template <class Job, class Then>
Task run_in_background(BackgroundPool& pool, ForegroundExecutor& ui, Job job, Then then) {
  using Result = std::invoke_result_t<Job&>;
  auto token = std::make_shared<Task::Token>();
  auto work = std::make_shared<std::pair<Job, Then>>(std::move(job), std::move(then));
  pool.submit([work, weak = std::weak_ptr<Task::Token>(token), poster = ui.poster()] {
    if constexpr (std::is_void_v<Result>) {
      work->first();
      poster.post([work, weak] {
        if (weak.lock()) work->second();
      });
    } else {
      auto result = std::make_shared<Result>(work->first());
      poster.post([work, weak, result] {
        if (weak.lock()) work->second(std::move(*result));
      });
    }
  });
  return Task(std::move(token));
}

}  // namespace nesk::ui
