#pragma once

#include <functional>
#include <optional>

#include "ui/input/events.h"

namespace nesk::ui {

struct PointerListener {
  PointerKind kind = PointerKind::Move;
  std::optional<MouseButton> button;  // down and up only: the one button listened for
  Phase phase = Phase::Bubble;
  Reach reach = Reach::Over;
  std::function<void(const PointerEvent&, EventContext&)> handler;
};

struct KeyListener {
  Phase phase = Phase::Bubble;
  std::function<void(const KeyDownEvent&, EventContext&)> handler;
};

using ClickHandler = std::function<void(const ClickEvent&, EventContext&)>;
using CharacterHandler = std::function<void(const CharacterEvent&, EventContext&)>;
using ModifiersHandler = std::function<void(const ModifiersChangedEvent&)>;
// Called with true when the pointer comes over the element and with false when it leaves.
using HoverHandler = std::function<void(bool hovered, EventContext&)>;

}  // namespace nesk::ui
