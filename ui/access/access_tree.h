#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/input/interaction_state.h"
#include "ui/paint/frame.h"

namespace nesk::ui {

// What a fragment is to assistive technology, named after UI Automation's control types.
enum class ControlKind { Window, Button, CheckBox, Slider, Group, Text, Edit, Image, ToolTip, ToolBar, List, ListItem, RadioButton };

// The patterns a fragment answers, as bits.
enum class Pattern : unsigned { Invoke = 1, Toggle = 2, RangeValue = 4, SelectionItem = 8, Value = 16 };

// Names a fragment across frames: the element's global id, or for an element without an id its
// place under the nearest ancestor that has one.
using AccessKey = std::uint64_t;

struct Fragment {
  int node = 0;     // in the frame's tree
  int parent = -1;  // a fragment index; -1 for the root
  std::vector<int> children;
  AccessKey key = 0;
};

// The fragments of one frame: its root and every element with an accessibility role or name, in
// tree order; elements with neither are skipped and their children lifted to the nearest
// fragment above. Cheap to build (one pass) and read straight from the frame, which must
// outlive it: a window builds one when asked, from its last frame.
class AccessTree {
 public:
  AccessTree(const Frame& frame, const InteractionState& state, Size viewport);

  int size() const { return static_cast<int>(fragments_.size()); }
  const Fragment& fragment(int f) const { return fragments_[static_cast<std::size_t>(f)]; }
  const Node& node(int f) const { return frame_->tree.node(fragment(f).node); }
  // The fragment with that key in this frame, or -1.
  int find(AccessKey key) const;

  // Tree order; -1 where there is none.
  int parent(int f) const { return fragment(f).parent; }
  int first_child(int f) const;
  int last_child(int f) const;
  int next_sibling(int f) const;
  int previous_sibling(int f) const;

  ControlKind kind(int f) const;
  // The label, else a text leaf's text.
  std::string name(int f) const;
  // The automation id the view gave, else the element id's text.
  std::string automation_id(int f) const;
  bool focusable(int f) const { return node(f).data->focusable; }
  bool focused(int f) const;
  // A control without the handler its kind acts through (a button without a click) is disabled.
  bool enabled(int f) const;
  // Nothing of it shows: scrolled out of a list, clipped away, or outside the window.
  bool offscreen(int f) const;
  // The border box in logical window coordinates.
  const Rect& bounds(int f) const { return node(f).bounds; }
  bool has(int f, Pattern pattern) const;
  const Accessibility& accessibility(int f) const { return node(f).data->accessibility; }
  // What the Value pattern reads: a field's text or a text leaf's.
  std::optional<std::string> value(int f) const;

  // The deepest fragment whose visible part holds the point (logical, window coordinates): the
  // root when no other does, -1 outside the window.
  int at(Point point) const;
  // The fragment that holds the keyboard focus, -1 when none does.
  int focus() const { return focus_; }

 private:
  const Frame* frame_;
  std::vector<Fragment> fragments_;
  std::vector<Rect> clips_;  // per fragment: the part of the window its ancestors let show
  std::unordered_map<AccessKey, int> by_key_;
  int focus_ = -1;
  std::optional<FocusKey> focused_;
};

}  // namespace nesk::ui
