#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nesk::ui {

// Straight-alpha sRGB, every channel 0..1.
struct Rgba {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  bool operator==(const Rgba&) const = default;
};

// The form styles hold colours in: hue as a fraction of a turn (0..1), saturation, lightness
// and alpha 0..1. Alpha variants of a palette colour change `a` alone.
struct Hsla {
  float h = 0;
  float s = 0;
  float l = 0;
  float a = 0;

  bool operator==(const Hsla&) const = default;

  // Alpha multiplied by the factor clamped to 0..1.
  Hsla opacity(float factor) const;
  bool transparent() const { return !(a > 0); }
};

Rgba to_rgba(const Hsla& c);
Hsla to_hsla(const Rgba& c);

// An opaque colour from 0xRRGGBB.
Hsla rgb(std::uint32_t rrggbb);
// A colour from 0xRRGGBBAA.
Hsla rgba(std::uint32_t rrggbbaa);

// "#RRGGBB" or "#RRGGBBAA" (the "#" optional, either case); nothing for any other text.
std::optional<Hsla> parse_hex(std::string_view text);
// "#RRGGBB" in upper case, with "AA" appended when the colour is not opaque. Channels round to
// the nearest of 256 steps, so rgb(x) comes back as x.
std::string to_hex(const Hsla& c);

}  // namespace nesk::ui
