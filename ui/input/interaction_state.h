#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "ui/element/element_id.h"
#include "ui/input/focus_handle.h"

namespace nesk::ui {

// What a long list's last frame found, for the next one to build the rows it will show: the
// height of its view (content box) once a frame measured it, and the row that holds the focus.
struct ListMemory {
  std::optional<float> viewport;
  std::optional<std::size_t> focused_row;
};

// What input left behind for the next frame to show: the elements under the pointer, the ones
// a held button went down on, and the focus. Keyed by global id, since elements live one frame.
struct InteractionState {
  std::vector<GlobalId> hovered;
  std::vector<GlobalId> pressed;
  std::optional<FocusKey> focused;
  // Focus is shown only while the user works with the keyboard: set by a key press, cleared by
  // a mouse press.
  bool keyboard_input = false;
  // How far each scrolling element is scrolled down, in logical pixels.
  std::map<GlobalId, float> scroll_offsets;
  std::map<GlobalId, ListMemory> lists;

  bool is_hovered(GlobalId id) const { return id != 0 && std::ranges::find(hovered, id) != hovered.end(); }
  bool is_pressed(GlobalId id) const { return id != 0 && std::ranges::find(pressed, id) != pressed.end(); }
  bool is_focused(const std::optional<FocusKey>& key) const { return key && focused == key; }
  float scroll_offset(GlobalId id) const {
    const auto it = scroll_offsets.find(id);
    return it == scroll_offsets.end() ? 0 : it->second;
  }
  bool is_focus_visible(const std::optional<FocusKey>& key) const { return keyboard_input && is_focused(key); }
};

}  // namespace nesk::ui
