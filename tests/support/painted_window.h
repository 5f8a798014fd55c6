#pragma once

#include <windows.h>

namespace nesk::testing {

// A borderless topmost window of one solid colour, shown at a screen rectangle for as long as the
// object lives. The constructor returns once the window has been painted.
class PaintedWindow {
 public:
  PaintedWindow(const RECT& rect, COLORREF colour);
  ~PaintedWindow();
  PaintedWindow(const PaintedWindow&) = delete;
  PaintedWindow& operator=(const PaintedWindow&) = delete;

  HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
  HBRUSH brush_ = nullptr;
};

// Dispatches this thread's pending messages for about `milliseconds`.
void pump_messages(DWORD milliseconds);

}  // namespace nesk::testing
