/*
 * Converts colours between HSLA, the form styles keep them in, and straight-alpha RGBA, and
 * between packed integers or hex text and colours. Integers and hex text go through RGBA into
 * HSLA; to_hex goes back through RGBA and rounds each channel to a byte.
 */
#include "ui/base/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nesk::ui {
namespace {

// t is the hue plus a third for red, the hue for green and the hue minus a third for blue; with a
// hue in 0..1, one wrap brings it into 0..1. The channel rises from p to q over the first sixth,
// holds q until one half, and falls back to p by two thirds.
float hue_channel(float p, float q, float t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0f / 6) return p + (q - p) * 6 * t;
  if (t < 1.0f / 2) return q;
  if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
  return p;
}

// Clamping first makes out-of-range channels saturate; 0.5 becomes lround(127.5) = 128.
std::uint32_t to_byte(float channel) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Hsla Hsla::opacity(float factor) const {
  Hsla c = *this;
  c.a *= std::clamp(factor, 0.0f, 1.0f);
  return c;
}

Rgba to_rgba(const Hsla& c) {
  // Zero saturation is grey: every channel equals the lightness and the hue is ignored.
  if (c.s <= 0) return {c.l, c.l, c.l, c.a};
  const float q = c.l < 0.5f ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
  const float p = 2 * c.l - q;
  return {hue_channel(p, q, c.h + 1.0f / 3), hue_channel(p, q, c.h), hue_channel(p, q, c.h - 1.0f / 3), c.a};
}

Hsla to_hsla(const Rgba& c) {
  const float high = std::max({c.r, c.g, c.b});
  const float low = std::min({c.r, c.g, c.b});
  const float l = (high + low) / 2;
  if (high == low) return {0, 0, l, c.a};
  const float d = high - low;
  const float s = l > 0.5f ? d / (2 - high - low) : d / (high + low);
  float h = 0;
  // The hue sector comes from the largest channel and is divided by 6 at the end. Pure red (1,0,0)
  // gives h=0, l=0.5, s=1. When red is largest and green < blue, adding 6 keeps the hue positive.
  if (high == c.r) {
    h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
  } else if (high == c.g) {
    h = (c.b - c.r) / d + 2;
  } else {
    h = (c.r - c.g) / d + 4;
  }
  return {h / 6, s, l, c.a};
}

// Shifting up one byte and setting alpha to 0xFF makes rgb(0x336699) equal rgba(0x336699FF).
Hsla rgb(std::uint32_t rrggbb) { return rgba((rrggbb << 8) | 0xFF); }

Hsla rgba(std::uint32_t rrggbbaa) {
  const auto channel = [rrggbbaa](int shift) { return static_cast<float>((rrggbbaa >> shift) & 0xFF) / 255; };
  return to_hsla({channel(24), channel(16), channel(8), channel(0)});
}

std::optional<Hsla> parse_hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Only six or eight digits are accepted, so the value fits in 32 bits; three-digit shorthand is
  // rejected.
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    const int digit = hex_digit(c);
    if (digit < 0) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return text.size() == 6 ? rgb(value) : rgba(value);
}

std::string to_hex(const Hsla& c) {
  const Rgba v = to_rgba(c);
  // Ten bytes hold "#", eight digits and the terminator.
  char text[10];
  const std::uint32_t alpha = to_byte(v.a);
  // Alpha is compared after rounding, so an alpha just under 1 that rounds to 255 writes the short
  // form.
  if (alpha == 255) {
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(to_byte(v.r)),
                  static_cast<unsigned>(to_byte(v.g)), static_cast<unsigned>(to_byte(v.b)));
  } else {
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", static_cast<unsigned>(to_byte(v.r)),
                  static_cast<unsigned>(to_byte(v.g)), static_cast<unsigned>(to_byte(v.b)),
                  static_cast<unsigned>(alpha));
  }
  return text;
}

}  // namespace nesk::ui
