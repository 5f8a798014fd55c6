#pragma once

#include <optional>

#include "ui/element/style.h"

namespace nesk::ui {

// The look of one interaction state (hover, pressed, focus-visible): only the fields set here
// change the element's style while the state holds. Built whole and stored whole; a second
// refinement for the same state replaces the first instead of merging with it.
struct StyleRefinement {
  std::optional<Hsla> background;
  std::optional<Hsla> border_color;
  std::optional<Edges> border_widths;
  std::optional<Corners> radii;
  std::optional<Hsla> text_color;

  StyleRefinement& bg(Hsla c) { background = c; return *this; }
  StyleRefinement& border(float w) { border_widths = Edges::all(w); return *this; }
  StyleRefinement& border_colour(Hsla c) { border_color = c; return *this; }
  StyleRefinement& rounded(float r) { radii = Corners::all(r); return *this; }
  StyleRefinement& text_colour(Hsla c) { text_color = c; return *this; }

  void apply_to(Style& style) const;
};

}  // namespace nesk::ui
