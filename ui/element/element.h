#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/element/element_data.h"

namespace nesk::ui {

// One node of the tree a view builds for a frame. Setters consume the element and return it,
// so a tree reads as one expression:
//   div().id("start-capture").flex_row().gap(8).padding(12).bg(accent).rounded(8).child(text("Go"))
// On a named element: element = std::move(element).setter(...). They return by value, so that
// such a self-assignment is safe and no reference to a temporary can dangle.
class Element {
 public:
  Element() = default;
  Element(Element&&) = default;
  Element& operator=(Element&&) = default;

  ElementData& data() { return *data_; }
  const ElementData& data() const { return *data_; }
  // Hands the element's data over, leaving the element empty; the tree keeps it this way.
  std::unique_ptr<ElementData> take_data() { return std::move(data_); }
  std::vector<Element>& children() { return children_; }
  const std::vector<Element>& children() const { return children_; }

  Element id(ElementId v) && { data_->id = std::move(v); return std::move(*this); }
  Element child(Element e) && { children_.push_back(std::move(e)); return std::move(*this); }
  Element child(std::string label) &&;

  // Flex container.
  Element flex_row() && { data_->style.direction = Direction::Row; return std::move(*this); }
  Element flex_col() && { data_->style.direction = Direction::Column; return std::move(*this); }
  Element flex_wrap() && { data_->style.wrap = true; return std::move(*this); }
  Element gap(float v) && { data_->style.gap_x = data_->style.gap_y = v; return std::move(*this); }
  Element gap_x(float v) && { data_->style.gap_x = v; return std::move(*this); }
  Element gap_y(float v) && { data_->style.gap_y = v; return std::move(*this); }
  Element items(Align v) && { data_->style.align = v; return std::move(*this); }
  Element items_center() && { return std::move(*this).items(Align::Center); }
  Element justify(Justify v) && { data_->style.justify = v; return std::move(*this); }
  Element justify_center() && { return std::move(*this).justify(Justify::Center); }
  Element justify_between() && { return std::move(*this).justify(Justify::SpaceBetween); }

  // Flex item and size.
  Element grow(float v = 1) && { data_->style.grow = v; return std::move(*this); }
  Element shrink(float v) && { data_->style.shrink = v; return std::move(*this); }
  Element basis(Length v) && { data_->style.basis = v; return std::move(*this); }
  Element w(Length v) && { data_->style.width = v; return std::move(*this); }
  Element h(Length v) && { data_->style.height = v; return std::move(*this); }
  Element w(float v) && { return std::move(*this).w(px(v)); }
  Element h(float v) && { return std::move(*this).h(px(v)); }
  Element size(float v) && { return std::move(*this).w(v).h(v); }
  Element size_full() && { return std::move(*this).w(percent(100)).h(percent(100)); }
  Element min_w(Length v) && { data_->style.min_width = v; return std::move(*this); }
  Element min_h(Length v) && { data_->style.min_height = v; return std::move(*this); }
  Element padding(float v) && { data_->style.padding = Edges::all(v); return std::move(*this); }
  Element padding(Edges v) && { data_->style.padding = v; return std::move(*this); }
  Element padding_x(float v) && { data_->style.padding.left = data_->style.padding.right = v; return std::move(*this); }
  Element padding_y(float v) && { data_->style.padding.top = data_->style.padding.bottom = v; return std::move(*this); }
  Element margin(Edges v) && { data_->style.margin = v; return std::move(*this); }

  // Positioning: insets move a relative element from where the flow put it and place an
  // absolute one inside its parent's padding box.
  Element absolute() && { data_->style.position = Position::Absolute; return std::move(*this); }
  Element top(Length v) && { data_->style.top = v; return std::move(*this); }
  Element right(Length v) && { data_->style.right = v; return std::move(*this); }
  Element bottom(Length v) && { data_->style.bottom = v; return std::move(*this); }
  Element left(Length v) && { data_->style.left = v; return std::move(*this); }
  Element overflow_hidden() && { data_->style.overflow_hidden = true; return std::move(*this); }
  Element overflow_y_scroll() && {
    data_->style.overflow_hidden = data_->style.scroll_y = true;
    return std::move(*this);
  }

  // Look.
  Element bg(Hsla c) && { data_->style.background = c; return std::move(*this); }
  Element border(float w) && { data_->style.border_widths = Edges::all(w); return std::move(*this); }
  Element border(Edges w) && { data_->style.border_widths = w; return std::move(*this); }
  Element border_colour(Hsla c) && { data_->style.border_color = c; return std::move(*this); }
  Element rounded(float r) && { data_->style.radii = Corners::all(r); return std::move(*this); }
  Element rounded(Corners r) && { data_->style.radii = r; return std::move(*this); }
  Element shadow(std::vector<BoxShadow> v) && { data_->style.shadows = std::move(v); return std::move(*this); }
  Element opacity(float v) && { data_->style.opacity = v; return std::move(*this); }
  Element cursor(Cursor v) && { data_->style.cursor = v; return std::move(*this); }

  // Text, inherited by the subtree.
  Element text_colour(Hsla c) && { data_->style.text.color = c; return std::move(*this); }
  Element font_family(std::string v) && { data_->style.text.family = std::move(v); return std::move(*this); }
  Element text_size(float v) && { data_->style.text.size = v; return std::move(*this); }
  Element font_weight(int v) && { data_->style.text.weight = v; return std::move(*this); }
  Element text_wrap(TextWrap v) && { data_->style.text.wrap = v; return std::move(*this); }

  // Interaction states: each call replaces that state's refinement.
  Element hover(StyleRefinement r) && { data_->hover_style = r; return std::move(*this); }
  Element pressed(StyleRefinement r) && { data_->pressed_style = r; return std::move(*this); }
  Element focus_visible(StyleRefinement r) && { data_->focus_visible_style = r; return std::move(*this); }

  // Input.
  Element on_mouse_down(MouseButton b, Phase p, std::function<void(const PointerEvent&, EventContext&)> f) &&;
  Element on_mouse_up(MouseButton b, Phase p, Reach r, std::function<void(const PointerEvent&, EventContext&)> f) &&;
  Element on_mouse_move(Phase p, Reach r, std::function<void(const PointerEvent&, EventContext&)> f) &&;
  // The left button pressed and released on the element (which needs an id, since the press is
  // remembered across frames by it), or Space while it has the focus.
  Element on_click(ClickHandler f) && { data_->on_click = std::move(f); return std::move(*this); }
  // One hover listener per element: a second call replaces the first.
  Element on_hover(HoverHandler f) && { data_->on_hover = std::move(f); return std::move(*this); }
  Element on_key_down(Phase p, std::function<void(const KeyDownEvent&, EventContext&)> f) &&;
  // Characters typed while the element has the focus; one listener per element.
  Element on_character(CharacterHandler f) && { data_->on_character = std::move(f); return std::move(*this); }
  Element on_modifiers_changed(ModifiersHandler f) && {
    data_->modifiers_listeners.push_back(std::move(f));
    return std::move(*this);
  }
  // Shown after the pointer rests on the element (which needs an id) for a while.
  Element tooltip(std::function<Element()> build) && { data_->tooltip = std::move(build); return std::move(*this); }
  Element block_pointer() && { data_->blocks_pointer = true; return std::move(*this); }
  Element overlay() && { data_->overlay = true; return std::move(*this); }

  // Focus: a focusable element needs an id or a focus handle to be remembered by.
  Element focusable() && { data_->focusable = true; return std::move(*this); }
  Element tab_stop() && { data_->focusable = data_->tab_stop = true; return std::move(*this); }
  Element track_focus(FocusHandle h) && { data_->focus_handle = h; data_->focusable = true; return std::move(*this); }

  // Canvas steps.
  Element on_paint(std::function<void(const Rect&, DisplayList&, FrameContext&)> f) && {
    data_->paint = std::move(f);
    return std::move(*this);
  }
  Element on_after_layout(std::function<void(const Rect&, const std::vector<Rect>&, FrameContext&)> f) && {
    data_->after_layout = std::move(f);
    return std::move(*this);
  }

  // Accessibility.
  Element role(Role r) && { data_->accessibility.role = r; return std::move(*this); }
  // Draws the icon in the content box, in the element's text colour (its tint follows hover and
  // other state styles like text does).
  Element icon(std::shared_ptr<const SvgIcon> i) && { data_->icon = std::move(i); return std::move(*this); }
  Element label(std::string v) && { data_->accessibility.name = std::move(v); return std::move(*this); }
  Element automation_id(std::string v) && {
    data_->accessibility.automation_id = std::move(v);
    return std::move(*this);
  }
  Element selected(bool v) && { data_->accessibility.selected = v; return std::move(*this); }
  Element toggled(bool v) && { data_->accessibility.toggled = v; return std::move(*this); }
  Element value(std::string v) && { data_->accessibility.value = std::move(v); return std::move(*this); }
  Element slider(SliderRange range, std::function<void(float)> set_value) && {
    data_->accessibility.role = Role::Slider;
    data_->accessibility.range = range;
    data_->accessibility.set_value = std::move(set_value);
    return std::move(*this);
  }

 private:
  // Behind a pointer so that each setter's move costs a few words, not the whole element.
  std::unique_ptr<ElementData> data_ = std::make_unique<ElementData>();
  std::vector<Element> children_;
};

// A container; with no direction set it stacks its children in a column.
inline Element div() { return Element(); }
// A text leaf: its look comes from the text style it inherits.
Element text(std::string content);

}  // namespace nesk::ui
