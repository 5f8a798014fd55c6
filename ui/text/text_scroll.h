#pragma once

namespace nesk::ui {

// The horizontal scroll of a single-line field after the caret moved: unchanged while the caret
// (of the given width) is in view, otherwise the least move that brings it back. Never negative,
// and never showing empty room past the text's end while the text is wider than the field, so
// deleting from the end pulls the text back into view.
float keep_caret_visible(float offset, float caret_x, float caret_width, float visible_width, float text_width);

}  // namespace nesk::ui
