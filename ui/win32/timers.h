#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "ui/view/subscription.h"

namespace nesk::ui::win32 {

// One-shot timers that run their job on the UI thread, through WM_TIMER on a window of ours
// (the wake window). A job runs once, unless its subscription was dropped first.
class Timers {
 public:
  explicit Timers(HWND window);
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  Subscription after(std::chrono::milliseconds delay, std::function<void()> job);
  // The window's WM_TIMER with this id.
  void fire(UINT_PTR id);

 private:
  struct State {
    HWND window = nullptr;
    UINT_PTR next_id = 1;
    std::map<UINT_PTR, std::function<void()>> jobs;
  };
  std::shared_ptr<State> state_;
};

}  // namespace nesk::ui::win32
