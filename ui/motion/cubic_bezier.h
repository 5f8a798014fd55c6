#pragma once

namespace nesk::ui {

// A timing curve from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2), as CSS
// writes them. x1 and x2 are kept within 0..1 so that time never runs backwards.
struct CubicBezier {
  float x1 = 0;
  float y1 = 0;
  float x2 = 1;
  float y2 = 1;

  bool operator==(const CubicBezier&) const = default;

  // The eased value at linear progress t; t is clamped to 0..1, the result may overshoot.
  float operator()(float t) const;
};

// The standard easing of hover fades and other short state changes.
inline constexpr CubicBezier kStandardEasing{0.4f, 0.0f, 0.2f, 1.0f};

}  // namespace nesk::ui
