#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "core/error.h"

namespace nesk::ui::win32 {

// A hidden message-only window that turns wake-ups from any thread into a call on the UI
// thread. It keeps cross-thread traffic off the visible windows, whose message numbers belong
// to their owners.
class WakeWindow {
 public:
  // `on_timer` hears the window's WM_TIMER messages, which timers set on it send.
  static core::Result<std::unique_ptr<WakeWindow>> create(std::function<void()> on_wake,
                                                          std::function<void(UINT_PTR)> on_timer);
  ~WakeWindow();
  WakeWindow(const WakeWindow&) = delete;
  WakeWindow& operator=(const WakeWindow&) = delete;

  // Any thread: on_wake runs soon on the thread that created the window. Wake-ups that arrive
  // together may run it once or several times.
  void wake() const;
  HWND handle() const { return window_; }

 private:
  WakeWindow(std::function<void()> on_wake, std::function<void(UINT_PTR)> on_timer)
      : on_wake_(std::move(on_wake)), on_timer_(std::move(on_timer)) {}
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  std::function<void()> on_wake_;
  std::function<void(UINT_PTR)> on_timer_;
  HWND window_ = nullptr;
};

}  // namespace nesk::ui::win32
