#pragma once

#include <cstdint>
#include <string>

#include "core/document/shared_points.h"

namespace nesk::core {

// One numbering for the editor's tools and the annotation kinds; no annotation has kind Select.
enum class Tool : std::uint8_t {
  Select = 0,
  Brush = 1,
  Highlighter = 2,
  Line = 3,
  Arrow = 4,
  Rectangle = 5,
  Ellipse = 6,
  Text = 7,
  StepNumber = 8,
  Blur = 9,
  Pixelate = 10,
};

// An sRGB ink colour.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  bool operator==(const Rgb&) const = default;
};

// One mark on the picture, in image pixels. What size, (x0, y0) and (x1, y1) mean depends on the
// kind; points are used by Brush and Highlighter only, text by Text only.
struct Annotation {
  Tool kind = Tool::Brush;
  Rgb color;
  float size = 0;
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;
  SharedPoints points;
  std::uint32_t number = 1;
  std::string text;

  // Field by field with floats compared by value, so a NaN anywhere makes two annotations unequal
  // and an edit that produced one always counts as a change.
  bool operator==(const Annotation&) const = default;
};

// A fresh mark at (x, y): a one-point stroke, both points at (x, y), number 1, no text.
// The caller completes what its kind needs.
Annotation new_annotation(Tool kind, float x, float y, float size, Rgb color);

}  // namespace nesk::core
