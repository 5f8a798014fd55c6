#pragma once

namespace nesk::ui {

// Logical pixels: the window's scale factor turns them into device pixels. Floats, unlike the
// document's integer image rectangles, because layout divides freely.
struct Point {
  float x = 0;
  float y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  float width = 0;
  float height = 0;

  bool operator==(const Size&) const = default;
};

// Edges are inclusive on the left and top and exclusive on the right and bottom, so that
// adjacent rectangles never both contain a point.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool operator==(const Rect&) const = default;

  float right() const { return x + width; }
  float bottom() const { return y + height; }
  Size size() const { return {width, height}; }
  bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
  bool empty() const { return !(width > 0 && height > 0); }
};

// The overlap of two rectangles; empty (zero size) when they do not meet.
Rect intersect(const Rect& a, const Rect& b);

// Per-side lengths: padding, margins, border widths.
struct Edges {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;

  bool operator==(const Edges&) const = default;

  static Edges all(float v) { return {v, v, v, v}; }
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// The rectangle less the edges; never of negative size.
Rect inset(const Rect& r, const Edges& e);

// Per-corner radii, clockwise from the top left.
struct Corners {
  float top_left = 0;
  float top_right = 0;
  float bottom_right = 0;
  float bottom_left = 0;

  bool operator==(const Corners&) const = default;

  static Corners all(float v) { return {v, v, v, v}; }
};

// Radii limited to half the short side, so "9999" draws a pill or a circle.
Corners clamp_radii(const Corners& radii, Size size);

}  // namespace nesk::ui
