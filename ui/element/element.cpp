/*
 * Builders for Element: a text leaf carrying the Text role, and rvalue-qualified methods that
 * append pointer or key listeners to the element's data and hand the element back, so calls chain
 * on temporaries.
 */
#include "ui/element/element.h"

namespace nesk::ui {

Element text(std::string content) {
  Element e;
  e.data().text = std::move(content);
  e.data().accessibility.role = Role::Text;
  return e;
}

// Wrapping the label in text() gives it the Text role, so it becomes a fragment to assistive
// technology.
Element Element::child(std::string label) && { return std::move(*this).child(text(std::move(label))); }

Element Element::on_mouse_down(MouseButton b, Phase p, std::function<void(const PointerEvent&, EventContext&)> f) && {
  // Mouse-down listeners always use Reach::Over, while up and move listeners take their reach from
  // the caller.
  data_->pointer_listeners.push_back({PointerKind::Down, b, p, Reach::Over, std::move(f)});
  return std::move(*this);
}

Element Element::on_mouse_up(MouseButton b, Phase p, Reach r,
                               std::function<void(const PointerEvent&, EventContext&)> f) && {
  data_->pointer_listeners.push_back({PointerKind::Up, b, p, r, std::move(f)});
  return std::move(*this);
}

Element Element::on_mouse_move(Phase p, Reach r, std::function<void(const PointerEvent&, EventContext&)> f) && {
  // Move listeners carry no button.
  data_->pointer_listeners.push_back({PointerKind::Move, std::nullopt, p, r, std::move(f)});
  return std::move(*this);
}

Element Element::on_key_down(Phase p, std::function<void(const KeyDownEvent&, EventContext&)> f) && {
  data_->key_listeners.push_back({p, std::move(f)});
  return std::move(*this);
}

}  // namespace nesk::ui
