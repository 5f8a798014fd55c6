/*
 * Checks the colour helpers: to_hex writes upper-case "#RRGGBB" and appends two alpha digits only
 * below full opacity, parse_hex takes exactly six or eight hex digits with or without '#', and
 * Hsla converts from rgb with hue as a fraction of a turn.
 */
#include "ui/base/color.h"

#include <gtest/gtest.h>

namespace nesk::ui {
namespace {

TEST(Colour, HexRoundTripsEveryChannelValue) {
  for (std::uint32_t v = 0; v < 256; ++v) {
    // Each channel alone, two channels in opposition, and a fixed colour XORed with v, so mixed
    // values are also covered.
    for (std::uint32_t rgb_value : {v << 16, v << 8, v, (v << 16) | (255 - v), 0x69B9F5u ^ v}) {
      char expected[8];
      // printf's %06X gives the same zero padding and upper case to_hex must produce.
      std::snprintf(expected, sizeof expected, "#%06X", rgb_value);
      ASSERT_EQ(to_hex(rgb(rgb_value)), expected);
    }
  }
}

TEST(Colour, AlphaShowsOnlyWhenNotOpaque) {
  EXPECT_EQ(to_hex(rgba(0x15202B80)), "#15202B80");
  // 0.5 of 255 rounds to 128, written as 80.
  EXPECT_EQ(to_hex(rgb(0x15202B).opacity(0.5f)), "#15202B80");
  // Opacity is clamped: 7 becomes opaque and prints no alpha, -1 becomes 00.
  EXPECT_EQ(to_hex(rgb(0x15202B).opacity(7)), "#15202B");
  EXPECT_EQ(to_hex(rgb(0x15202B).opacity(-1)), "#15202B00");
}

TEST(Colour, ParsesHexAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    const char* hex;  // nullptr: refused
  } cases[] = {
      {"#69b9f5", "#69B9F5"}, {"69B9F5", "#69B9F5"}, {"#000A0B", "#000A0B"}, {"#FFFFFF00", "#FFFFFF00"},
      {"#FFF", nullptr},      {"#69B9F", nullptr},   {"#69B9FG", nullptr},   {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_hex(c.text);
    if (c.hex == nullptr) {
      EXPECT_FALSE(parsed.has_value()) << c.text;
    } else {
      ASSERT_TRUE(parsed.has_value()) << c.text;
      EXPECT_EQ(to_hex(*parsed), c.hex);
    }
  }
}

TEST(Colour, HslaOfPrimaries) {
  EXPECT_EQ(rgb(0xFF0000), (Hsla{0, 1, 0.5f, 1}));
  EXPECT_EQ(rgb(0xFFFFFF), (Hsla{0, 0, 1, 1}));
  const Hsla blue = rgb(0x0000FF);
  // 2/3 of a turn is 240 degrees.
  EXPECT_FLOAT_EQ(blue.h, 2.0f / 3);
  EXPECT_FLOAT_EQ(blue.s, 1);
  EXPECT_FLOAT_EQ(blue.l, 0.5f);
}

}  // namespace
}  // namespace nesk::ui
