#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>

#include "ui/base/clock.h"
#include "ui/motion/cubic_bezier.h"

namespace nesk::ui {

// Whose fade it is: an element id's text within one view. The same id in two views fades apart.
struct HoverKey {
  std::string id;
  std::uint64_t view = 0;

  auto operator<=>(const HoverKey&) const = default;
};

// Short fades between rest (0) and hovered (1) that outlive the frames drawing them. A change
// of direction halfway continues from the progress reached.
class HoverTransitions {
 public:
  static constexpr Duration kDefaultDuration = std::chrono::milliseconds(150);

  explicit HoverTransitions(Duration duration = kDefaultDuration, CubicBezier easing = kStandardEasing)
      : duration_(duration), easing_(easing) {}

  // `immediate` jumps straight to the end (no motion wanted).
  void set_hovered(const HoverKey& key, bool hovered, Instant now, bool immediate = false);
  // 0 for keys never hovered.
  float progress(const HoverKey& key, Instant now) const;
  bool moving(const HoverKey& key, Instant now) const;

 private:
  struct Fade {
    bool hovered = false;
    float from = 0;
    Instant start;
  };
  float progress_of(const Fade& fade, Instant now) const;

  Duration duration_;
  CubicBezier easing_;
  std::map<HoverKey, Fade> fades_;
};

}  // namespace nesk::ui
