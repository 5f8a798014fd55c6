/*
 * Round-trips pictures through encode_image into a VectorSink and decodes them with stb_image. PNG
 * must return the exact RGBA pixels in well-formed chunks. JPEG is judged by its mean error
 * against the picture flattened onto white, and by the quantisation table read straight from the
 * file.
 */
#include "core/export/image_encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/export/jpeg_encoder.h"
#include "support/pictures.h"
#include "support/png_chunks.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace nesk::core {
namespace {

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

Decoded decode(const std::vector<std::uint8_t>& file) {
  Decoded out;
  int channels = 0;
  // stb_image is asked for four channels whatever the file holds, and its buffer is freed by
  // stbi_image_free; on failure rgba stays empty.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &out.width, &out.height, &channels, 4),
      stbi_image_free);
  if (pixels) out.rgba.assign(pixels.get(), pixels.get() + size_t(out.width) * out.height * 4);
  return out;
}

std::vector<std::uint8_t> encode(const Bitmap& bitmap, ImageFormat format, int quality = 90) {
  VectorSink sink;
  // Quality is narrowed to one byte before encoding.
  EXPECT_TRUE(encode_image(bitmap, format, static_cast<std::uint8_t>(quality), sink));
  return sink.take();
}

double mean_error(const Decoded& decoded, const std::vector<std::uint8_t>& rgb) {
  double sum = 0;
  // Decoded pixels step by 4 and the reference by 3, so alpha is skipped; the result is the mean
  // absolute difference per colour value.
  for (size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
    for (size_t c = 0; c < 3; ++c) sum += std::abs(int(decoded.rgba[i + c]) - int(rgb[j + c]));
  }
  return sum / double(rgb.size());
}

TEST(PngEncoding, RoundTripsOddSizesExactly) {
  for (const auto& [w, h] : {std::pair{1u, 1u}, {3u, 2u}, {47u, 33u}, {300u, 7u}}) {
    const Bitmap bitmap = testing::noisy_picture(w, h);
    const std::vector<std::uint8_t> file = encode(bitmap, ImageFormat::Png);
    // Byte 25 is the colour type: 8 signature bytes, 8 for IHDR's length and type, then width 4,
    // height 4 and bit depth 1.
    EXPECT_EQ(file[25], 6) << "colour type RGBA";
    const Decoded decoded = decode(file);
    ASSERT_EQ(decoded.width, int(w));
    ASSERT_EQ(decoded.height, int(h));
    EXPECT_EQ(decoded.rgba, bitmap.pixels) << w << "x" << h;
  }
}

TEST(PngEncoding, EveryChunkPassesAStrictReader) {
  for (const auto& [w, h] : {std::pair{1u, 1u}, {47u, 33u}, {640u, 480u}}) {
    const std::vector<std::uint8_t> file = encode(testing::noisy_picture(w, h), ImageFormat::Png);
    const std::vector<std::string> types = testing::png_chunk_types(file);
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), "IHDR") << w << "x" << h;
    EXPECT_EQ(types.back(), "IEND") << w << "x" << h;
    // The end chunk is always the same twelve bytes.
    const std::vector<std::uint8_t> end(file.end() - 12, file.end());
    // Zero length, the type, then a CRC over the type alone.
    EXPECT_EQ(end, (std::vector<std::uint8_t>{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
  }
}

TEST(PngEncoding, EmptyImageIsAnError) {
  VectorSink sink;
  const Status encoded = encode_image(Bitmap{}, ImageFormat::Png, 90, sink);
  EXPECT_FALSE(encoded);
  EXPECT_FALSE(encode_image(Bitmap{}, ImageFormat::Jpeg, 90, sink));
}

TEST(JpegEncoding, DecodesCloseToTheFlattenedPicture) {
  for (const auto& [w, h] : {std::pair{1u, 1u}, {8u, 8u}, {9u, 17u}, {47u, 33u}}) {
    const Bitmap bitmap = testing::smooth_picture(w, h);
    const Decoded decoded = decode(encode(bitmap, ImageFormat::Jpeg, 90));
    ASSERT_EQ(decoded.width, int(w));
    ASSERT_EQ(decoded.height, int(h));
    EXPECT_LT(mean_error(decoded, flatten_on_white(bitmap)), 3.0) << w << "x" << h;
  }
}

TEST(JpegEncoding, HigherQualityIsCloser) {
  const Bitmap bitmap = testing::noisy_picture(64, 48);
  const std::vector<std::uint8_t> rgb = flatten_on_white(bitmap);
  // Starts high so the first quality passes; each later one must beat the one before.
  double previous = 1e9;
  for (int quality : {1, 25, 50, 90, 100}) {
    const double error = mean_error(decode(encode(bitmap, ImageFormat::Jpeg, quality)), rgb);
    EXPECT_LT(error, previous) << "quality " << quality;
    previous = error;
  }
}

// The luminance table as written in the file's quantisation segment, in zigzag order.
std::vector<int> luminance_table(const std::vector<std::uint8_t>& file) {
  for (size_t i = 0; i + 1 < file.size(); ++i) {
    // Skips the marker (2 bytes), the segment length (2) and the precision and id byte (1), then
    // reads 64 entries, taking the first such segment as the luminance table.
    if (file[i] == 0xFF && file[i + 1] == 0xDB) return std::vector<int>(file.begin() + i + 5, file.begin() + i + 69);
  }
  return {};
}

TEST(JpegEncoding, QualityScalesTheStandardTables) {
  const Bitmap bitmap = testing::smooth_picture(8, 8);
  const std::vector<int> at50 = luminance_table(encode(bitmap, ImageFormat::Jpeg, 50));
  ASSERT_EQ(at50.size(), 64u);
  EXPECT_EQ((std::vector<int>(at50.begin(), at50.begin() + 6)), (std::vector<int>{16, 11, 12, 14, 12, 10}));
  EXPECT_EQ(luminance_table(encode(bitmap, ImageFormat::Jpeg, 100)), std::vector<int>(64, 1));
  // 0 counts as 1: scale 5000, every entry capped at 255.
  EXPECT_EQ(luminance_table(encode(bitmap, ImageFormat::Jpeg, 0)), std::vector<int>(64, 255));
  const std::vector<int> at10 = luminance_table(encode(bitmap, ImageFormat::Jpeg, 10));
  // Quality 10 scales by 5000 / 10 = 500, so the first entry is (16 * 500 + 50) / 100 = 80.
  EXPECT_EQ(at10[0], (16 * 500 + 50) / 100);
}

TEST(JpegEncoding, FlattensOntoWhite) {
  // Opaque keeps its colour and transparent becomes white; at alpha 128, red 200 gives 200 * 128 /
  // 255 + 255 * 127 / 255 ≈ 227, and alpha 1 over black gives 254.
  Bitmap bitmap{4, 1, {10, 20, 30, 255, 10, 20, 30, 0, 200, 100, 0, 128, 0, 0, 0, 1}};
  EXPECT_EQ(flatten_on_white(bitmap),
            (std::vector<std::uint8_t>{10, 20, 30, 255, 255, 255, 227, 177, 127, 254, 254, 254}));
}

}  // namespace
}  // namespace nesk::core
