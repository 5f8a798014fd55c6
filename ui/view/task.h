#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/error.h"
#include "ui/view/background_pool.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/one_shot.h"
#include "ui/view/ui_task.h"

namespace nesk::ui {

// What a background job's continuation receives: the job's own `core::Result` as it is, a
// plain value wrapped in one, `core::Status` for a job that returns nothing. An exception the
// job throws arrives there as an error.
template <class T>
struct JobResultOf {
  using type = core::Result<T>;
};
template <class T>
struct JobResultOf<core::Result<T>> {
  using type = core::Result<T>;
};
template <>
struct JobResultOf<void> {
  using type = core::Status;
};
template <class Job>
using JobResult = typename JobResultOf<std::invoke_result_t<Job&>>::type;

// Inside a catch block: the exception being handled as an error value.
core::Error current_job_error();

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

// Runs the job and gives its JobResult, turning an exception into an error.
template <class Job>
JobResult<Job> run_guarded(Job& job) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Job&>>) {
      job();
      return {};
    } else {
      return JobResult<Job>(job());
    }
  } catch (...) {
    return current_job_error();
  }
}

// Runs `job()` on the pool, then `then(result)` on the UI thread while the task handle lives;
// `result` is the job's `JobResult`, so a job that throws reaches `then` as an error instead of
// ending the process. Only the UI thread locks or drops the token; the pool thread merely
// carries a weak reference. Job and continuation are shared rather than copied, so that
// move-only results pass, and may be destroyed on either thread: they should hold views
// through WeakView.
template <class Job, class Then>
Task run_in_background(BackgroundPool& pool, ForegroundExecutor& ui, Job job, Then then) {
  using Result = JobResult<Job>;
  auto token = std::make_shared<Task::Token>();
  auto work = std::make_shared<std::pair<Job, Then>>(std::move(job), std::move(then));
  pool.submit([work, weak = std::weak_ptr<Task::Token>(token), poster = ui.poster()] {
    auto result = std::make_shared<Result>(run_guarded(work->first));
    poster.post([work, weak, result] {
      if (weak.lock()) work->second(std::move(*result));
    });
  });
  return Task(std::move(token));
}

// For a UiTask: `co_await in_background(pool, job)` runs the job on the pool and gives its
// JobResult back on the UI thread; a job the pool dropped unstarted (the pool was stopping)
// gives an error.
template <class Job>
auto in_background(BackgroundPool& pool, Job job) {
  using Result = JobResult<Job>;
  auto shot = std::make_shared<OneShot<Result>>();
  // Dropped unstarted, the job takes its sender along, which tells the task.
  pool.submit([sender = std::make_shared<OneShotSender<Result>>(shot), job = std::make_shared<Job>(std::move(job))] {
    sender->send(run_guarded(*job));
  });
  struct Awaiter {
    std::shared_ptr<OneShot<Result>> shot;
    bool await_ready() { return false; }
    void await_suspend(UiTask::Handle task) { shot->when_ready(UiTask::resume_on_ui(task)); }
    Result await_resume() {
      std::optional<Result> result = shot->take();
      if (!result) return core::Error{"Background work was cancelled", {}};
      return std::move(*result);
    }
  };
  return Awaiter{std::move(shot)};
}

}  // namespace nesk::ui
