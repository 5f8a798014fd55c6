#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/element/accessibility.h"
#include "ui/paint/display_list.h"
#include "ui/paint/frame_context.h"
#include "ui/element/element_id.h"
#include "ui/input/focus_handle.h"
#include "ui/input/listeners.h"
#include "ui/element/style.h"
#include "ui/element/style_refinement.h"
#include "ui/element/uniform_rows.h"

namespace nesk::ui {

class Element;
struct SvgIcon;

// Everything one element carries apart from its children.
struct ElementData {
  std::optional<ElementId> id;
  Style style;
  std::optional<std::string> text;  // set on text leaves only

  std::optional<StyleRefinement> hover_style;
  std::optional<StyleRefinement> pressed_style;
  std::optional<StyleRefinement> focus_visible_style;

  std::vector<PointerListener> pointer_listeners;
  std::vector<KeyListener> key_listeners;
  std::vector<ModifiersHandler> modifiers_listeners;
  ClickHandler on_click;
  HoverHandler on_hover;
  CharacterHandler on_character;
  // Builds the tooltip afresh each time it shows; needs an id to be remembered by.
  std::function<Element()> tooltip;

  bool focusable = false;
  bool tab_stop = false;
  std::optional<FocusHandle> focus_handle;
  // Nothing painted before this element (bar its ancestors) sees the pointer where it lies.
  bool blocks_pointer = false;
  // Painted after the whole tree, above everything, unclipped by its ancestors.
  bool overlay = false;

  // An icon drawn in the element's content box in its text colour, after its background.
  std::shared_ptr<const SvgIcon> icon;
  // A canvas's own drawing, after its background and before its children.
  std::function<void(const Rect& bounds, DisplayList& list, FrameContext& frame)> paint;
  // Called once layout has placed the element and its children, with their bounds.
  std::function<void(const Rect& bounds, const std::vector<Rect>& children, FrameContext& frame)> after_layout;

  Accessibility accessibility;

  // Set on a long list (uniform_list): its rows are built as the tree is flattened, only those
  // its scroll offset shows.
  std::optional<UniformRows> uniform_rows;
};

}  // namespace nesk::ui
