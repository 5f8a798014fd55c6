#pragma once

#include <optional>
#include <string>

#include "ui/base/color.h"
#include "ui/element/style.h"

namespace nesk::ui::win32 {

// A window's rectangle on the virtual screen in device pixels, as the system places windows.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// How a window is made. Everything here is decided when the HWND is created; afterwards the
// layer never moves or restyles the window (its root builder may).
struct WindowOptions {
  std::string title;
  // The outer bounds; the system's default place and size when absent.
  std::optional<ScreenRect> bounds;
  bool title_bar = true;
  // A borderless topmost tool window, kept out of the taskbar and never moved, resized or
  // minimised by the user: the options below do not apply to it.
  bool popup = false;
  bool movable = true;
  bool resizable = true;
  bool minimizable = true;
  bool show = true;
  bool activate = true;
  // An opaque window's surface has no alpha: frames cover it completely, over `background`.
  // Translucent surfaces need a layered window and are not offered yet.
  bool opaque = true;
  Hsla background{0, 0, 1, 1};
  // The text style every element inherits unless it sets its own.
  ResolvedText text{Font{"Manrope", 14, 400}, Hsla{0, 0, 0, 1}, TextWrap::Wrap};
};

}  // namespace nesk::ui::win32
