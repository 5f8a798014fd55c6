#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "ui/element/element.h"

namespace nesk::ui {

// An element that draws for itself in two steps: `prepare` runs once layout has placed it and
// works out what to draw (from its bounds, and from view state), `paint` then adds commands to
// the frame's list. What prepare returns lives for this frame only.
// Both steps see the frame's context: its time, and requests for further frames.
template <class Prepared>
Element canvas(std::function<Prepared(const Rect& bounds, FrameContext& frame)> prepare,
               std::function<void(const Rect& bounds, Prepared& prepared, DisplayList& list, FrameContext& frame)> paint) {
  auto prepared = std::make_shared<std::optional<Prepared>>();
  return div()
      .on_after_layout([prepared, prepare = std::move(prepare)](const Rect& bounds, const std::vector<Rect>&,
                                                                FrameContext& frame) { *prepared = prepare(bounds, frame); })
      .on_paint([prepared, paint = std::move(paint)](const Rect& bounds, DisplayList& list, FrameContext& frame) {
        if (*prepared) paint(bounds, **prepared, list, frame);
      });
}

}  // namespace nesk::ui
