#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "studio/design/motion.h"
#include "studio/design/palette.h"
#include "ui/element/element.h"
#include "ui/paint/display_list.h"
#include "ui/paint/frame_context.h"

namespace nesk::studio::design {

// The springs of a group's pill: its horizontal centre and its width.
struct PillSprings {
  Spring centre;
  Spring width;
};

// Kept by the group's owner across frames; empty until the pill is first painted.
using PillCell = std::shared_ptr<std::optional<PillSprings>>;

// The pill's colour: the accent with its lightness kept to a band and its alpha lowered, by
// whether the palette's text is light.
ui::Hsla pill_colour(const Palette& palette);

// A segmented group whose accent pill slides behind the selected item (0-based among the items
// the caller adds as children), stretching with speed and squashed at the group's edges. Asks for
// frames only while a spring moves.
ui::Element selection_pill(PillCell springs, std::size_t selected, const Palette& palette);

// The pill's paint step, for `bounds` of its canvas and the selected item's laid-out `target`.
void pill_paint(const ui::Rect& bounds, const std::optional<ui::Rect>& target, std::optional<PillSprings>& springs,
                const Palette& palette, ui::DisplayList& list, ui::FrameContext& frame);

}  // namespace nesk::studio::design
