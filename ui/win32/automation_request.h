#pragma once

#include <atomic>
#include <functional>

namespace nesk::ui::win32 {

// One client call waiting for the window's thread, shared by the caller and the window's table
// of requests. The work owns whatever it touches and leaves its results in objects it shares
// with the caller, never in the caller's frame: a caller that gave up may be long gone when the
// window gets to it, and a request it cancelled in time never runs at all.
class AutomationRequest {
 public:
  explicit AutomationRequest(std::function<void()> work) : work_(std::move(work)) {}

  // On the window's thread: runs the work unless the caller gave up first; false then.
  bool run();
  // The caller gives up: true when the work had not started, which now never will.
  bool cancel();
  bool done() const { return state_.load() == State::Done; }

 private:
  enum class State { Waiting, Running, Done, Cancelled };
  std::atomic<State> state_{State::Waiting};
  std::function<void()> work_;
};

}  // namespace nesk::ui::win32
