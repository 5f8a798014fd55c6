#pragma once

#include <string>

#include "core/document/geometry.h"
#include "ui/input/events.h"

// What the view hands the editor's input functions: plain events, positions already in window
// pixels (the logical position times the window's scale).
namespace nesk::studio::editor {

struct PointerDown {
  core::Point position;
  ui::MouseButton button = ui::MouseButton::Left;
  int click_count = 1;
  ui::Modifiers modifiers;
};

struct PointerMove {
  core::Point position;
  bool left_held = false;
  ui::Modifiers modifiers;
};

struct PointerUp {
  core::Point position;
  ui::Modifiers modifiers;
};

// A key by the UI layer's key name ("escape", "enter", "z", "left", ...).
struct KeyPress {
  std::string key;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool repeat = false;  // an auto-repeat of a held key
};

}  // namespace nesk::studio::editor
