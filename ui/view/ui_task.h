#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "ui/view/foreground_executor.h"

namespace nesk::ui {

// A task on the UI thread that waits without blocking it: a coroutine returning UiTask that
// awaits signal channels, one-shot values and background jobs (see the awaitables beside those).
// It only ever runs on the UI thread, resumed through the executor. Dropping the handle destroys
// the task where it stands, so a task held by a view ends with the view and never resumes after
// it; a detached task runs to its end on its own.
//
// GCC 12 miscompiles a co_await inside a loop's condition (the task never starts): await into
// a local inside the loop body instead.
class [[nodiscard]] UiTask {
 public:
  struct Alive {};
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    ForegroundExecutor::Poster poster;
    std::shared_ptr<Alive> alive = std::make_shared<Alive>();
    bool detached = false;

    UiTask get_return_object() { return UiTask(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle task) noexcept {
        if (task.promise().detached) task.destroy();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Tasks report failures through the values they apply; an exception just ends the task.
    void unhandled_exception() {}
  };

  UiTask() = default;
  UiTask(UiTask&& other) noexcept : task_(std::exchange(other.task_, {})) {}
  UiTask& operator=(UiTask&& other) noexcept {
    if (this != &other) {
      reset();
      task_ = std::exchange(other.task_, {});
    }
    return *this;
  }
  UiTask(const UiTask&) = delete;
  UiTask& operator=(const UiTask&) = delete;
  ~UiTask() { reset(); }

  // True once the task ran to its end (or for an empty handle).
  bool done() const { return !task_ || task_.done(); }

  // Starts the task on the UI thread's executor; its first step runs at the next drain.
  friend UiTask spawn(ForegroundExecutor& ui, UiTask task) {
    if (task.task_) {
      task.task_.promise().poster = ui.poster();
      resume_on_ui(task.task_)();
    }
    return task;
  }

  // Starts the task and lets it go: it frees itself when it ends.
  friend void spawn_detached(ForegroundExecutor& ui, UiTask task) {
    UiTask started = spawn(ui, std::move(task));
    if (started.task_) std::exchange(started.task_, {}).promise().detached = true;
  }

  // What an awaitable calls, from any thread, to have the suspended task go on: the task is
  // resumed on the UI thread unless it was dropped by then.
  static std::function<void()> resume_on_ui(Handle task) {
    return [poster = task.promise().poster, alive = std::weak_ptr<Alive>(task.promise().alive), task] {
      poster.post([alive, task] {
        if (alive.lock()) task.resume();
      });
    };
  }

 private:
  explicit UiTask(Handle task) : task_(task) {}
  void reset() {
    if (task_) std::exchange(task_, {}).destroy();
  }

  Handle task_;
};

}  // namespace nesk::ui
