/*
 * Tests decode_image_file and decode_image_bytes on pictures encoded by the project's own PNG and
 * JPEG encoders and written to a temporary folder. PNG must come back exactly, alpha included;
 * JPEG must come back within a tolerance. Both must scale to a requested size without dark fringes
 * at transparent edges. Missing, unreadable, truncated and non-PNG/JPEG input must fail. Helpers
 * build a four-colour quadrant picture whose quadrant centres survive scaling, encode a bitmap to
 * a byte string, and compare pixels channel by channel.
 */
#include "ui/win32/wic_image_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/export/byte_sink.h"
#include "core/export/jpeg_encoder.h"
#include "core/export/png_encoder.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

namespace nesk::ui::win32 {
namespace {

// Four opaque quadrants, so any scaling filter keeps each quadrant's middle exact enough.
core::Bitmap quadrants(std::uint32_t size) {
  // RGBA at four bytes per pixel; the product is taken in size_t so that size * size * 4 cannot
  // overflow 32 bits.
  core::Bitmap b{size, size, std::vector<std::uint8_t>(std::size_t{size} * size * 4)};
  const std::uint8_t colours[4][3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {230, 230, 40}};
  for (std::uint32_t y = 0; y < size; ++y) {
    for (std::uint32_t x = 0; x < size; ++x) {
      // The top half picks 0 or 1 and the bottom half 2 or 3, with the right side adding one; at
      // size 32, pixel (20, 5) gets colour 1.
      const std::uint8_t* c = colours[(y < size / 2 ? 0 : 2) + (x < size / 2 ? 0 : 1)];
      // Row-major offset of the pixel's first channel.
      std::uint8_t* p = &b.pixels[(std::size_t{y} * size + x) * 4];
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
      p[3] = 255;
    }
  }
  return b;
}

std::string encoded(const core::Bitmap& bitmap, bool jpeg) {
  core::VectorSink sink;
  const core::Status s = jpeg ? core::encode_jpeg(bitmap, 100, sink) : core::encode_png(bitmap, sink);
  // A failed encode marks the test as failed but still returns whatever the sink holds, so the
  // decode that follows fails too.
  EXPECT_TRUE(s);
  return {sink.bytes().begin(), sink.bytes().end()};
}

// Largest difference of any channel of any pixel.
int max_difference(const core::Bitmap& a, const core::Bitmap& b) {
  int worst = 0;
  // Walks a's buffer only, so callers check that both bitmaps have the same size first. The bytes
  // are promoted to int before subtraction, so the difference can go negative before abs.
  for (std::size_t i = 0; i < a.pixels.size(); ++i) worst = std::max(worst, std::abs(a.pixels[i] - b.pixels[i]));
  return worst;
}

void expect_quadrant_colours(const core::Bitmap& image, int tolerance) {
  const std::uint32_t s = image.width;
  const core::Bitmap reference = quadrants(s);
  // Samples at one and three quarters of the side, the centre of each quadrant; for a 16-pixel
  // side that is 4 and 12, far from the edges where the filter mixes colours.
  for (const auto& [x, y] : {std::pair{s / 4, s / 4}, {3 * s / 4, s / 4}, {s / 4, 3 * s / 4}, {3 * s / 4, 3 * s / 4}}) {
    const std::size_t i = (std::size_t{y} * s + x) * 4;
    for (std::size_t c = 0; c < 4; ++c) {
      EXPECT_NEAR(image.pixels[i + c], reference.pixels[i + c], tolerance) << x << "," << y << " channel " << c;
    }
  }
}

TEST(WicImageDecoder, PngComesBackExactlyWithItsAlpha) {
  testing::TempFolder folder;
  const core::Bitmap picture = testing::noisy_picture(7, 5);
  testing::write_bytes(folder / L"noisy.png", encoded(picture, false));
  // PNG is lossless, so the decoded bitmap must equal the original byte for byte, alpha included.
  const auto decoded = decode_image_file(folder / L"noisy.png");
  ASSERT_TRUE(decoded) << decoded.error().full_text();
  EXPECT_EQ(decoded.value(), picture);
}

TEST(WicImageDecoder, PngIsScaledToTheSizeAsked) {
  testing::TempFolder folder;
  testing::write_bytes(folder / L"q.png", encoded(quadrants(32), false));
  // Halves a 32-pixel picture; each quadrant centre must stay within 2 of its colour.
  const auto decoded = decode_image_file(folder / L"q.png", {16, 16});
  ASSERT_TRUE(decoded) << decoded.error().full_text();
  EXPECT_EQ(decoded.value().width, 16u);
  EXPECT_EQ(decoded.value().height, 16u);
  expect_quadrant_colours(decoded.value(), 2);
}

TEST(WicImageDecoder, ScalingLeavesNoDarkFringeAtTransparentEdges) {
  testing::TempFolder folder;
  // Opaque white on the left, fully transparent black on the right.
  core::Bitmap picture{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 0)};
  for (std::uint32_t y = 0; y < 32; ++y) {
    for (std::uint32_t x = 0; x < 15; ++x) std::fill_n(&picture.pixels[(y * 32 + x) * 4], 4, std::uint8_t{255});
  }
  testing::write_bytes(folder / L"edge.png", encoded(picture, false));
  const auto decoded = decode_image_file(folder / L"edge.png", {12, 12});
  ASSERT_TRUE(decoded) << decoded.error().full_text();
  const std::vector<std::uint8_t>& px = decoded.value().pixels;
  ASSERT_EQ(px.size(), 12u * 12 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // Any pixel with real coverage must stay near white. Mixing in the transparent black without
    // weighting it by alpha would darken these pixels. Pixels below 16 alpha are skipped, because
    // their colour carries almost no weight.
    if (px[i + 3] >= 16) {
      EXPECT_GE(px[i], 240) << "pixel " << i / 4 << " alpha " << int{px[i + 3]};
    }
  }
  // px[3] is the alpha of the top-left pixel, deep in the white; px[11 * 4 + 3] is the alpha of
  // the last pixel in the first row, in the transparent side.
  EXPECT_EQ(px[3], 255);
  EXPECT_EQ(px[11 * 4 + 3], 0);
}

TEST(WicImageDecoder, JpegDecodesCloseToTheOriginal) {
  testing::TempFolder folder;
  const core::Bitmap picture = testing::smooth_picture(24, 16);
  testing::write_bytes(folder / L"smooth.jpg", encoded(picture, true));
  const auto decoded = decode_image_file(folder / L"smooth.jpg");
  ASSERT_TRUE(decoded) << decoded.error().full_text();
  ASSERT_EQ(decoded.value().width, 24u);
  ASSERT_EQ(decoded.value().height, 16u);
  // JPEG is lossy, so up to 8 of difference per channel is allowed.
  EXPECT_LE(max_difference(decoded.value(), picture), 8);
}

TEST(WicImageDecoder, JpegIsScaledToTheSizeAsked) {
  testing::TempFolder folder;
  testing::write_bytes(folder / L"q.jpeg", encoded(quadrants(64), true));
  const auto decoded = decode_image_file(folder / L"q.jpeg", {32, 32});
  ASSERT_TRUE(decoded) << decoded.error().full_text();
  EXPECT_EQ(decoded.value().width, 32u);
  // Only the width is checked here; the quadrant colours get the same tolerance of 8 as the JPEG
  // round trip.
  expect_quadrant_colours(decoded.value(), 8);
}

TEST(WicImageDecoder, PicturesInMemoryDecodeAsFilesDo) {
  const core::Bitmap picture = testing::noisy_picture(9, 4);
  const std::string png = encoded(picture, false);
  // A view over the string's bytes, in the form decode_image_bytes takes.
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  const auto decoded = decode_image_bytes(bytes);
  ASSERT_TRUE(decoded) << decoded.error().full_text();
  EXPECT_EQ(decoded.value(), picture);
  // Doubles 9 by 4 to 18 by 8, so decoding from memory scales up as well as down.
  const auto scaled = decode_image_bytes(bytes, {18, 8});
  ASSERT_TRUE(scaled) << scaled.error().full_text();
  EXPECT_EQ(scaled.value().width, 18u);

  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Eight arbitrary bytes and an empty span must both fail, not yield a picture.
  EXPECT_FALSE(decode_image_bytes(junk));
  EXPECT_FALSE(decode_image_bytes({}));
}

TEST(WicImageDecoder, AMissingFileIsAnError) {
  testing::TempFolder folder;
  const auto decoded = decode_image_file(folder / L"absent.png");
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().message, "cannot read the image file");
}

TEST(WicImageDecoder, TextIsNotAPicture) {
  testing::TempFolder folder;
  // A .png name alone does not make the content decode.
  testing::write_bytes(folder / L"notes.png", "just some words, not pixels\n");
  EXPECT_FALSE(decode_image_file(folder / L"notes.png"));
}

TEST(WicImageDecoder, ACutPngIsAnError) {
  testing::TempFolder folder;
  const std::string png = encoded(testing::noisy_picture(40, 40), false);
  // Keeps only the first half of a valid PNG.
  testing::write_bytes(folder / L"cut.png", png.substr(0, png.size() / 2));
  EXPECT_FALSE(decode_image_file(folder / L"cut.png"));
}

TEST(WicImageDecoder, OtherFormatsAreRefused) {
  testing::TempFolder folder;
  // The smallest BMP the system decoders read: one white pixel.
  const std::string bmp("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
                        "\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\xff\xff\xff\0",
                        58);
  testing::write_bytes(folder / L"white.bmp", bmp);
  const auto decoded = decode_image_file(folder / L"white.bmp");
  ASSERT_FALSE(decoded);
  // The system can read this BMP, so the refusal comes from the format check and not from a failed
  // decode.
  EXPECT_EQ(decoded.error().message, "the image is neither PNG nor JPEG");
}

}  // namespace
}  // namespace nesk::ui::win32
