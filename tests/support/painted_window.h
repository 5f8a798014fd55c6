#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/document/geometry.h"

namespace nesk::testing {

// A borderless topmost window that is never activated, of one solid colour, or showing a picture
// 1:1, at a screen rectangle for as long as the object lives. The constructor returns once the
// screen shows it (its part on the screen), or after a generous time: tests assert shown() before
// they count on what the screen shows there.
class PaintedWindow {
 public:
  PaintedWindow(const RECT& rect, COLORREF colour);
  // The picture (RGBA, the rectangle's size) drawn at the window's top-left corner.
  PaintedWindow(const RECT& rect, const core::Bitmap& picture);
  ~PaintedWindow();
  PaintedWindow(const PaintedWindow&) = delete;
  PaintedWindow& operator=(const PaintedWindow&) = delete;

  HWND handle() const { return window_; }
  // Whether the screen showed it whole before the constructor returned.
  bool shown() const { return shown_; }

 private:
  bool show(const RECT& rect);

  HWND window_ = nullptr;
  HBRUSH brush_ = nullptr;
  HBITMAP picture_ = nullptr;
  COLORREF colour_ = 0;
  bool shown_ = false;
  // The picture as the screen should show it: BGR with a zero fourth byte.
  std::vector<std::uint8_t> picture_pixels_;
};

// Dispatches this thread's pending messages for about `milliseconds`.
void pump_messages(DWORD milliseconds);

}  // namespace nesk::testing
