#pragma once

#include <algorithm>
#include <optional>

#include "ui/element/style.h"

// Length arithmetic shared by the layout's files.
namespace nesk::ui::flex {

// A length in pixels, or nothing while it depends on a size not known yet.
inline std::optional<float> resolve(const Length& length, std::optional<float> base) {
  switch (length.kind) {
    case Length::Kind::Px:
      return length.value;
    case Length::Kind::Percent:
      if (base) return *base * length.value / 100;
      return std::nullopt;
    case Length::Kind::Auto:
      return std::nullopt;
  }
  return std::nullopt;
}

// A size less an amount, not below zero; unknown stays unknown.
inline std::optional<float> less(std::optional<float> v, float amount) {
  if (!v) return v;
  return std::max(0.0f, *v - amount);
}

inline float main_of(Size s, bool row) { return row ? s.width : s.height; }

}  // namespace nesk::ui::flex
