/*
 * Checks the two pictures built into the program, each against its own bytes. The byte tests read
 * the PNG header and the chunk list straight from the file. The picture tests compare what the
 * program decodes with stb_image's RGBA decode of the same bytes. They also check object identity:
 * the brand image is decoded again on every call, while the material is decoded once and shared.
 * The last tests cover the error text from a failed decode and check that a direct decode always
 * makes a new image id.
 */
#include "studio/design/silk/embedded_images.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "support/png_chunks.h"

namespace nesk::studio::design {
namespace {

// The header fields a PNG's IHDR holds, read from the file itself.
struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  int interlace = 0;
};

// Joins four bytes most significant first, as PNG stores its numbers, so the bytes 00 00 00 40
// give 64.
std::uint32_t big_endian(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// Width and height sit at offsets 16 and 20, bit depth at 24, colour type at 25 and interlace at
// 28; 33 bytes is the signature plus a whole IHDR chunk with its 13 data bytes and 4-byte CRC.
PngHeader png_header(std::span<const std::uint8_t> file) {
  // Signature (8), IHDR length (4) and type (4), then the header's fields.
  if (file.size() < 33) return {};
  // The single bytes widen to int for the three int fields.
  return {big_endian(file, 16), big_endian(file, 20), file[24], file[25], file[28]};
}

// The file as stb_image reads it, 4 channels a pixel.
std::vector<std::uint8_t> stb_rgba(std::span<const std::uint8_t> file, int& width, int& height) {
  // Asking for 4 channels makes stb_image convert any layout to RGBA, so `channels` only receives
  // the file's own count and is otherwise unused.
  int channels = 0;
  // The unique_ptr hands the buffer to stbi_image_free on every return path, including after the
  // copy below.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4),
      stbi_image_free);
  // A failed decode gives an empty vector, which no real picture's pixels can equal.
  if (!pixels) return {};
  // Copies width times height times 4 bytes, for example 64 × 64 × 4 = 16384 for the brand image.
  return {pixels.get(), pixels.get() + std::size_t(width) * std::size_t(height) * 4};
}

TEST(EmbeddedImages, BrandImageIsA64By64RgbaPng) {
  const PngHeader header = png_header(brand_image_bytes());
  EXPECT_EQ(header.width, 64u);
  EXPECT_EQ(header.height, 64u);
  EXPECT_EQ(header.bit_depth, 8);
  // Colour type 6 is PNG truecolour with alpha, and interlace 0 means the rows are stored in
  // order.
  EXPECT_EQ(header.colour_type, 6);
  EXPECT_EQ(header.interlace, 0);
  // The chunk order must match exactly, including the sRGB, gAMA and pHYs ancillary chunks before
  // the image data.
  EXPECT_EQ(testing::png_chunk_types(brand_image_bytes()),
            (std::vector<std::string>{"IHDR", "sRGB", "gAMA", "pHYs", "IDAT", "IEND"}));

  const std::shared_ptr<const ui::PixelImage> image = brand_image();
  ASSERT_TRUE(image);
  // An id of 0 would mean the decoded image was never given its own id.
  EXPECT_NE(image->id, 0u);
  EXPECT_EQ(image->pixels.width, 64u);
  EXPECT_EQ(image->pixels.height, 64u);
  EXPECT_EQ(image->pixels.pixels.size(), 64u * 64u * 4u);
}

TEST(EmbeddedImages, MaterialIsA768By240RgbaPng) {
  const PngHeader header = png_header(silk_material_bytes());
  EXPECT_EQ(header.width, 768u);
  EXPECT_EQ(header.height, 240u);
  EXPECT_EQ(header.bit_depth, 8);
  EXPECT_EQ(header.colour_type, 6);
  EXPECT_EQ(header.interlace, 0);
  // Unlike the brand image, the material file holds no ancillary chunks.
  EXPECT_EQ(testing::png_chunk_types(silk_material_bytes()), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

  const std::shared_ptr<const ui::PixelImage> image = silk_material();
  ASSERT_TRUE(image);
  EXPECT_NE(image->id, 0u);
  EXPECT_EQ(image->pixels.width, 768u);
  EXPECT_EQ(image->pixels.height, 240u);
  EXPECT_EQ(image->pixels.pixels.size(), 768u * 240u * 4u);
}

TEST(EmbeddedImages, EachBrandImageIsANewImageWithTheSamePixels) {
  const std::shared_ptr<const ui::PixelImage> first = brand_image();
  const std::shared_ptr<const ui::PixelImage> second = brand_image();
  ASSERT_TRUE(first && second);
  // Different objects with different ids but equal pixels show that each call decodes again rather
  // than handing out a shared copy.
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(first->pixels, second->pixels);
}

TEST(EmbeddedImages, BrandImageHasTransparentCornersAndAnOpaqueMiddle) {
  const std::shared_ptr<const ui::PixelImage> image = brand_image();
  ASSERT_TRUE(image);
  // The alpha byte of pixel (x, y) in a 64-wide RGBA buffer, so (32, 32) reads index (32 × 64 +
  // 32) × 4 + 3 = 8323.
  const auto alpha = [&](std::uint32_t x, std::uint32_t y) { return image->pixels.pixels[(y * 64 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(63, 0), 0);
  EXPECT_EQ(alpha(0, 63), 0);
  EXPECT_EQ(alpha(63, 63), 0);
  EXPECT_EQ(alpha(32, 32), 255);
}

TEST(EmbeddedImages, MaterialIsDecodedOnce) {
  const std::shared_ptr<const ui::PixelImage> first = silk_material();
  const std::shared_ptr<const ui::PixelImage> second = silk_material();
  ASSERT_TRUE(first);
  // The same pointer from two calls shows the material is decoded once and cached.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first->id, second->id);
}

TEST(EmbeddedImages, MaterialPixelsAreTheFilesOwnRgba) {
  int width = 0;
  int height = 0;
  const std::vector<std::uint8_t> expected = stb_rgba(silk_material_bytes(), width, height);
  ASSERT_EQ(width, 768);
  ASSERT_EQ(height, 240);
  const core::Bitmap& pixels = silk_material()->pixels;

  // A pixel whose red and blue differ, so a swap of the two would show.
  const std::size_t at = (std::size_t{120} * 768 + 100) * 4;
  // If this pixel's red and blue were equal, a red/blue swap could go unnoticed, so the test stops
  // here instead of passing vacuously.
  ASSERT_NE(expected[at], expected[at + 2]);
  EXPECT_EQ(pixels.pixels[at + 0], expected[at + 0]);
  EXPECT_EQ(pixels.pixels[at + 1], expected[at + 1]);
  EXPECT_EQ(pixels.pixels[at + 2], expected[at + 2]);
  EXPECT_EQ(pixels.pixels[at + 3], expected[at + 3]);
  // Beyond the one probed pixel, the whole buffer must match stb_image byte for byte.
  EXPECT_TRUE(pixels.pixels == expected);
}

TEST(EmbeddedImages, BrandPixelsAreTheFilesOwnRgba) {
  int width = 0;
  int height = 0;
  const std::vector<std::uint8_t> expected = stb_rgba(brand_image_bytes(), width, height);
  ASSERT_EQ(width, 64);
  ASSERT_EQ(height, 64);
  EXPECT_TRUE(brand_image()->pixels.pixels == expected);
}

TEST(EmbeddedImages, MaterialIsOpaque) {
  const core::Bitmap& pixels = silk_material()->pixels;
  std::size_t translucent = 0;
  // Starting at 3 and stepping by 4 visits only the alpha bytes and counts every pixel whose alpha
  // is not 255.
  for (std::size_t i = 3; i < pixels.pixels.size(); i += 4) translucent += pixels.pixels[i] != 255;
  EXPECT_EQ(translucent, 0u);
}

TEST(EmbeddedImages, ADecodingFailureNamesThePictureAndTheDecodersError) {
  // Twelve bytes that do not begin with a PNG signature, so the decoder rejects them.
  const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const auto broken = decode_embedded_image(garbage, "built-in material");
  ASSERT_FALSE(broken);
  // The label alone is the top-level message; the decoder's own complaint is held in `causes`.
  EXPECT_EQ(broken.error().message, "built-in material");
  ASSERT_FALSE(broken.error().causes.empty());
  // rfind from position 0 returns 0 only when the text begins with the label and a colon, so this
  // is a prefix test.
  EXPECT_EQ(broken.error().full_text().rfind("built-in material: ", 0), 0u) << broken.error().full_text();

  // An empty span is reported as a missing picture, with fixed text and no decoder cause behind
  // it.
  const auto missing = decode_embedded_image({}, "embedded brand image");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().full_text(), "embedded brand image: the program lacks this picture");
}

TEST(EmbeddedImages, DecodingGivesANewIdEachTime) {
  const auto first = decode_embedded_image(silk_material_bytes(), "built-in material");
  const auto second = decode_embedded_image(silk_material_bytes(), "built-in material");
  ASSERT_TRUE(first && second);
  // decode_embedded_image does not cache, so each call gets a fresh id, and neither id equals that
  // of the cached material.
  EXPECT_NE(first.value()->id, second.value()->id);
  EXPECT_NE(first.value()->id, silk_material()->id);
  EXPECT_EQ(first.value()->pixels, silk_material()->pixels);
}

}  // namespace
}  // namespace nesk::studio::design
