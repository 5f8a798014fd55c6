#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "core/document/font.h"
#include "core/document/geometry.h"

namespace nesk::core {

// Size (width, height) in image pixels of the box of a text drawn at `size`: lines break only at
// line feeds, one glyph per character, no kerning. Uses the embedded font.
std::pair<float, float> measure_text(std::string_view utf8, float size);

// Paints the text with its box's top-left corner at (x, y) in image coordinates. The canvas holds
// the image pixels from (canvas_origin.x, canvas_origin.y) on; only pixels inside clip (image
// coordinates, inside the canvas) change. Uses the embedded font.
void draw_text(Bitmap& canvas, IntRect canvas_origin, IntRect clip, float x, float y, std::string_view text,
               float size, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The same with a given font; without one (null), text measures one size per character and
// draws nothing.
std::pair<float, float> measure_text(const Font* font, std::string_view utf8, float size);
void draw_text(const Font* font, Bitmap& canvas, IntRect canvas_origin, IntRect clip, float x, float y,
               std::string_view text, float size, std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace nesk::core
