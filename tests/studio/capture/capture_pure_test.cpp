/*
 * Tests the capture helpers that need no fake platform: the window filter, UTF-16 title
 * conversion, the core rectangle helpers, placing a frame into a larger picture, and converting
 * BGRA rows with a pitch to packed RGBA. Each test builds its input by hand and compares exact
 * values, so every expected number can be traced from the input by arithmetic. The window tests
 * change one field of a known-good probe at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/geometry.h"
#include "studio/capture/capture_compose.h"
#include "studio/capture/capture_pixels.h"
#include "studio/capture/capture_window_filter.h"

namespace nesk::studio {
namespace {

// Turns an integer into an HWND so the tests can check that the handle is carried into the result.
HWND handle(std::uintptr_t value) { return reinterpret_cast<HWND>(value); }

// This probe passes every filter test: it is visible, titled, and has a 100 by 200 frame. Each row
// below spoils one field of it.
WindowProbe pickable_probe() {
  WindowProbe probe;
  probe.visible = true;
  probe.frame = RECT{10, 20, 110, 220};
  probe.text = L"Notes";
  return probe;
}

TEST(WindowFilter, KeepsAVisibleTitledWindowOfAnotherProcess) {
  const std::optional<WindowInfo> info = pickable_window(pickable_probe(), handle(7));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->title, "Notes");
  // RECT corners {10, 20, 110, 220} become x 10 and y 20, with width 110 - 10 = 100 and height 220
  // - 20 = 200.
  EXPECT_EQ(info->rect, (core::IntRect{10, 20, 100, 200}));
  EXPECT_EQ(info->handle, handle(7));
}

TEST(WindowFilter, SkipsEveryWindowThatFailsATest) {
  struct Row {
    const char* why;
    void (*change)(WindowProbe&);
  };
  // One-pixel sides are rejected, while the next test keeps two-pixel sides, so the filter needs
  // at least two pixels each way. An inverted frame is rejected too.
  const std::vector<Row> rows = {
      {"invisible", [](WindowProbe& p) { p.visible = false; }},
      {"minimised", [](WindowProbe& p) { p.minimised = true; }},
      {"shell or desktop", [](WindowProbe& p) { p.shell_or_desktop = true; }},
      {"own process", [](WindowProbe& p) { p.own_process = true; }},
      {"cloaked", [](WindowProbe& p) { p.cloaked = 2; }},
      {"no frame", [](WindowProbe& p) { p.frame.reset(); }},
      {"one pixel wide", [](WindowProbe& p) { p.frame = RECT{0, 0, 1, 50}; }},
      {"one pixel high", [](WindowProbe& p) { p.frame = RECT{0, 0, 50, 1}; }},
      {"inverted", [](WindowProbe& p) { p.frame = RECT{50, 50, 10, 10}; }},
      {"untitled", [](WindowProbe& p) { p.text.clear(); }},
  };
  for (const Row& row : rows) {
    WindowProbe probe = pickable_probe();
    row.change(probe);
    // row.why names the failing row in the output, because all rows run inside one test.
    EXPECT_FALSE(pickable_window(probe, handle(1))) << row.why;
  }
}

TEST(WindowFilter, KeepsTwoPixelWindowsAndFramesBeyondTheDesktop) {
  WindowProbe probe = pickable_probe();
  // Width -4998 - (-5000) = 2 and height -8 - (-10) = 2, the smallest size kept. A frame far left
  // of the origin is still accepted.
  probe.frame = RECT{-5000, -10, -4998, -8};
  const std::optional<WindowInfo> info = pickable_window(probe, handle(1));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->rect, (core::IntRect{-5000, -10, 2, 2}));
}

TEST(WindowTitle, CutsAt255Utf16Units) {
  const std::wstring long_title(300, L'x');
  // 300 UTF-16 units are cut to 255, and ASCII gives one byte per unit, so the result is 255
  // bytes.
  EXPECT_EQ(window_title(long_title), std::string(255, 'x'));
  WindowProbe probe = pickable_probe();
  probe.text = long_title;
  EXPECT_EQ(pickable_window(probe, handle(1))->title.size(), 255u);
}

// Each unpaired surrogate, high or low, becomes the three-byte replacement sequence, and the rest
// of the title still converts.
TEST(WindowTitle, ReplacesUnpairedSurrogates) {
  EXPECT_EQ(window_title(L"a\xD800" L"b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(window_title(L"\xDC00"), "\xEF\xBF\xBD");
  // A pair cut in half by the 255-unit limit leaves a lone high surrogate.
  std::wstring cut(254, L'y');
  // 254 units of 'y' plus a two-unit pair make 256 units. The cut at 255 keeps only the high half,
  // which then becomes the replacement sequence.
  cut += L"\xD83D\xDE00";
  EXPECT_EQ(window_title(cut), std::string(254, 'y') + "\xEF\xBF\xBD");
  // A complete pair converts to a single four-byte UTF-8 sequence, and Cyrillic text round-trips
  // unchanged.
  EXPECT_EQ(window_title(L"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(window_title(L"Окно"), "Окно");
}

TEST(MonitorRects, FromCorners) {
  // Width is right minus left and height is bottom minus top: 30 - (-10) = 40 and 40 - (-20) = 60.
  EXPECT_EQ(core::rect_from_corners(-10, -20, 30, 40), (core::IntRect{-10, -20, 40, 60}));
  // Right 5 lies left of left 10, so the width clamps to 0 instead of going negative.
  EXPECT_EQ(core::rect_from_corners(10, 10, 5, 20), (core::IntRect{10, 10, 0, 10}));
  // INT32_MAX - INT32_MIN equals UINT32_MAX, so the width must be computed beyond the int32 range
  // to avoid overflow.
  EXPECT_EQ(core::rect_from_corners(INT32_MIN, 0, INT32_MAX, 1), (core::IntRect{INT32_MIN, 0, UINT32_MAX, 1}));
}

TEST(MonitorRects, UnionIgnoresEmptyOperands) {
  const core::IntRect a{-1920, 100, 1920, 1080};
  // An operand with zero width or zero height adds nothing, wherever it sits.
  EXPECT_EQ(core::union_rect(core::IntRect{0, 0, 0, 0}, a), a);
  EXPECT_EQ(core::union_rect(a, core::IntRect{500, 500, 0, 9}), a);
  // When both operands are empty, the second one is returned as it is.
  EXPECT_EQ(core::union_rect(core::IntRect{1, 1, 0, 0}, core::IntRect{2, 2, 0, 3}), (core::IntRect{2, 2, 0, 3}));
  // Left is -1920 and top is min(100, 0) = 0. Right is max(0, 2560) = 2560 and bottom is max(1180,
  // 1440) = 1440, giving width 4480 and height 1440.
  EXPECT_EQ(core::union_rect(a, core::IntRect{0, 0, 2560, 1440}), (core::IntRect{-1920, 0, 4480, 1440}));
}

// Builds a width x height RGBA bitmap with every byte set to value.
core::Bitmap filled(std::uint32_t width, std::uint32_t height, std::uint8_t value) {
  return core::Bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, value)};
}

TEST(PlaceFrame, ReplacesPixelsAndDropsWhatFallsOutside) {
  core::Bitmap picture = filled(4, 3, 0);
  const core::Bitmap frame = filled(3, 2, 9);
  // A 3x2 frame placed at (2, 2) in a 4x3 picture covers only row 2, columns 2 and 3. That is 2
  // pixels x 4 bytes = 8 bytes of 9, and the rest of the frame is dropped.
  place_frame(picture, frame, 2, 2);
  const std::vector<std::uint8_t> row_two = {0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9};
  // Byte 32 starts row 2, since 2 rows x 4 pixels x 4 bytes = 32.
  EXPECT_EQ(std::vector<std::uint8_t>(picture.pixels.begin() + 32, picture.pixels.end()), row_two);
  EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), 9), 8);

  core::Bitmap other = filled(4, 3, 1);
  // At (-1, -1) only the frame's bottom-right pixel lands, on the picture's pixel (0, 0).
  place_frame(other, filled(2, 2, 0), -1, -1);
  EXPECT_EQ(std::vector<std::uint8_t>(other.pixels.begin(), other.pixels.begin() + 8),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 1, 1, 1}));
  // Frames lying wholly right or wholly left of the picture write nothing.
  place_frame(other, filled(2, 2, 5), 10, 0);
  place_frame(other, filled(2, 2, 5), -2, 0);
  EXPECT_EQ(std::count(other.pixels.begin(), other.pixels.end(), 5), 0);
}

TEST(BgraToRgba, SwapsBlueAndRedAtTheRowPitch) {
  // Two rows of three pixels, each row padded to 20 bytes with bytes that must be ignored.
  std::vector<std::uint8_t> source(40, 0xEE);
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = source.data() + row * 20 + x * 4;
      p[0] = static_cast<std::uint8_t>(10 * row + x);       // blue
      p[1] = static_cast<std::uint8_t>(100 + x);            // green
      p[2] = static_cast<std::uint8_t>(200 + row);          // red
      p[3] = static_cast<std::uint8_t>(50 * row + 7 * x);   // alpha
    }
  }
  std::vector<std::uint8_t> target(24, 0);
  // The pitch of 20 exceeds 3 pixels x 4 bytes = 12, so the 8 padding bytes of each row must be
  // skipped and never copied.
  bgra_rows_to_rgba(source.data(), 20, 3, 2, target.data());
  // Take row 1, pixel 2, for example: red 201, green 102, blue 10 + 2 = 12, alpha 50 + 14 = 64.
  const std::vector<std::uint8_t> expected = {200, 100, 0,  0,  200, 101, 1,  7,  200, 102, 2,  14,
                                              201, 100, 10, 50, 201, 101, 11, 57, 201, 102, 12, 64};
  EXPECT_EQ(target, expected);
}

TEST(BgraToRgba, OddWidthsOfEveryLength) {
  for (std::uint32_t width = 1; width <= 33; width += 2) {
    // Every odd width from 1 to 33 gets 12 padding bytes per row, and each pixel, including the
    // last in a row, is checked channel by channel.
    const std::size_t pitch = std::size_t{width} * 4 + 12;
    std::vector<std::uint8_t> source(pitch * 3);
    // The index times 7, wrapping at 256, varies the bytes so that a channel swap or a wrong
    // offset shows up.
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> target(std::size_t{width} * 3 * 4);
    bgra_rows_to_rgba(source.data(), pitch, width, 3, target.data());
    for (std::uint32_t y = 0; y < 3; ++y) {
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* in = source.data() + y * pitch + x * 4;
        const std::uint8_t* out = target.data() + (std::size_t{y} * width + x) * 4;
        ASSERT_EQ(out[0], in[2]);
        ASSERT_EQ(out[1], in[1]);
        ASSERT_EQ(out[2], in[0]);
        ASSERT_EQ(out[3], in[3]);
      }
    }
  }
}

}  // namespace
}  // namespace nesk::studio
