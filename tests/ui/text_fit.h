#pragma once

#include <string>
#include <vector>

#include "ui/element/element_tree.h"
#include "ui/text/text_measurer.h"

namespace nesk::ui::testing {

// One text leaf of a laid-out frame, named by its text and the id of its nearest ancestor that
// has one.
struct TextLeaf {
  std::string owner;
  std::string text;
};

// What a frame's text leaves look like once laid out, measured again by the measurer that
// draws them.
struct TextFit {
  // Leaves that do not show whole: wider or taller than their box (a Wrap leaf counts its lines
  // at the box's width, as the renderer breaks them), or reaching past an ancestor's box or the
  // window, where a clipping ancestor cuts them and any other lets them run over its neighbours.
  struct Fault {
    TextLeaf leaf;
    std::string why;
  };
  std::vector<Fault> faults;
  // Ellipsis leaves cut with "…" because their text is wider than their box: intended, but only
  // where the design asks for it.
  std::vector<TextLeaf> cut_with_ellipsis;
};

// Checks every text leaf of `tree` after layout in a window of `window`. Content that a scroll
// container moves out of view vertically is scrolled, not cut.
TextFit check_text_fit(const ElementTree& tree, TextMeasurer& measurer, Size window);

// One line per fault, for a test's failure message.
std::string describe(const TextFit& fit);

}  // namespace nesk::ui::testing
