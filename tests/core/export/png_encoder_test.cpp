/*
 * Tests the PNG encoder. The fast row filters must match the plain ones in bytes and sums, and the
 * per-row choice of filter type must agree between them. encode_with_threads must write IHDR, then
 * IDAT chunks, then IEND. The joined IDAT payloads must inflate to exactly the plain-filtered
 * rows, and decode to the original pixels. A failing sink's error must come back unchanged.
 */
#include "core/export/png_encoder.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "core/export/png_filters.h"
#include "support/pictures.h"
#include "support/png_chunks.h"

namespace nesk::core {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes random_bytes(std::size_t count, std::mt19937& random) {
  Bytes bytes(count);
  // Each random 32-bit value is truncated to its low byte.
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// The fast filters against the plain ones: each type's bytes and sum, and the row's choice.
void expect_filters_agree(const Bytes& row, const Bytes* above, const std::string& label) {
  const std::size_t length = row.size();
  // A null row above stands for the first row of the picture.
  const std::uint8_t* above_data = above ? above->data() : nullptr;
  const png::FilterSums fast_sums = png::filter_sums_fast(row.data(), above_data, length);
  const png::FilterSums plain_sums = png::filter_sums_plain(row.data(), above_data, length);
  EXPECT_EQ(fast_sums, plain_sums) << label;
  for (int type = 0; type < png::kFilterTypes; ++type) {
    Bytes plain(length), fast(length);
    // filter_plain returns the sum for that type, which must equal the one filter_sums computed.
    EXPECT_EQ(png::filter_plain(type, row.data(), above_data, length, plain.data()), plain_sums[type]) << label;
    png::filter_fast(type, row.data(), above_data, length, fast.data());
    EXPECT_EQ(fast, plain) << label << " type " << type;
  }
  // A filtered row is one byte longer than the input, because it starts with the chosen type byte.
  Bytes plain(length + 1), fast(length + 1);
  png::filter_row_plain(row.data(), above_data, length, plain.data());
  png::filter_row_fast(row.data(), above_data, length, fast.data());
  EXPECT_EQ(fast, plain) << label;
}

TEST(PngFilters, FastMatchesPlainOnRandomRows) {
  std::mt19937 random(99);
  for (std::size_t width : {1, 2, 3, 4, 5, 17, 1000}) {
    for (int round = 0; round < 20; ++round) {
      const Bytes row = random_bytes(width * 4, random);
      Bytes above = random_bytes(width * 4, random);
      // Some rounds use narrow value ranges, where the Paeth and average choices are close calls.
      if (round % 2) {
        // Makes each byte above fall within 2 of the row's byte (with 8-bit wrap), so several
        // predictors score almost the same.
        for (std::size_t i = 0; i < above.size(); ++i) above[i] = static_cast<std::uint8_t>(row[i] + above[i] % 5 - 2);
      }
      const std::string label = std::to_string(width) + " px, round " + std::to_string(round);
      expect_filters_agree(row, &above, label);
      expect_filters_agree(row, nullptr, label + ", first row");
    }
  }
}

// A row that `type` predicts up to a little noise: that filter should win.
Bytes row_predicted_by(int type, const Bytes& above, std::mt19937& random) {
  Bytes row(above.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Four bytes per pixel, so a is the same channel one pixel left, b is the byte above and c is
    // above-left. Each is zero beyond the left edge. a uses bytes of this row already made.
    const int a = i >= 4 ? row[i - 4] : 0, b = above[i], c = i >= 4 ? above[i - 4] : 0;
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    // The Paeth predictor picks a when it is closest to p, else b when b is no farther than c,
    // else c.
    const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    // The index follows the PNG filter types: 0 none, 1 Sub, 2 Up, 3 Average, 4 Paeth. Noise of -2
    // to +2 is added to each byte.
    const int prediction[] = {0, a, b, (a + b) / 2, paeth};
    row[i] = static_cast<std::uint8_t>(prediction[type] + static_cast<int>(random() % 5) - 2);
  }
  return row;
}

TEST(PngFilters, EachFilterWinsOnTheRowItPredicts) {
  std::mt19937 random(7);
  for (int type = 0; type < png::kFilterTypes; ++type) {
    const Bytes above = random_bytes(100 * 4, random);
    const Bytes row = row_predicted_by(type, above, random);
    Bytes plain(row.size() + 1), fast(row.size() + 1);
    png::filter_row_plain(row.data(), above.data(), row.size(), plain.data());
    png::filter_row_fast(row.data(), above.data(), row.size(), fast.data());
    EXPECT_EQ(plain[0], type);
    EXPECT_EQ(fast, plain) << "type " << type;
  }
  // A tie goes to the lowest type: an all-zero first row is as good unfiltered as with Sub.
  const Bytes zeros(64, 0);
  Bytes out(65);
  png::filter_row_fast(zeros.data(), nullptr, zeros.size(), out.data());
  EXPECT_EQ(out[0], 0);
}

// The IDAT payloads joined: the zlib stream.
Bytes zlib_stream(const Bytes& file) {
  Bytes stream;
  // After the 8-byte signature, each chunk is a 4-byte big-endian length, a 4-byte type, the data
  // and a 4-byte CRC, so the walk steps by length + 12.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::size_t length = std::size_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) {
      stream.insert(stream.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
    }
    at += length + 12;
  }
  return stream;
}

TEST(PngEncoding, LargePictureInBandsIsOneValidStream) {
  const std::pair<const char*, std::function<Bitmap()>> pictures[] = {
      {"noisy", [] { return testing::noisy_picture(1000, 700); }},
      {"smooth", [] { return testing::smooth_picture(1000, 700); }},
  };
  for (const auto& [name, make] : pictures) {
    const Bitmap bitmap = make();
    // What the plain filters make of the picture, row by row.
    const std::size_t line = bitmap.width * 4 + 1;
    Bytes filtered(line * bitmap.height);
    for (std::size_t y = 0; y < bitmap.height; ++y) {
      const std::uint8_t* row = bitmap.pixels.data() + y * (line - 1);
      png::filter_row_plain(row, y ? row - (line - 1) : nullptr, line - 1, filtered.data() + y * line);
    }
    for (unsigned threads : {1u, 4u}) {
      const std::string label = std::string(name) + ", " + std::to_string(threads) + " threads";
      VectorSink sink;
      ASSERT_TRUE(png::encode_with_threads(bitmap, sink, threads)) << label;
      const Bytes& file = sink.bytes();

      const std::vector<std::string> types = testing::png_chunk_types(file);
      ASSERT_GE(types.size(), 3u) << label;
      EXPECT_EQ(types.front(), "IHDR") << label;
      EXPECT_EQ(types.back(), "IEND") << label;
      for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], "IDAT") << label << ": " << types[i];

      // uncompress checks the Adler-32 at the end of the stream.
      const Bytes stream = zlib_stream(file);
      // Sixteen spare bytes let a stream that inflates slightly too long still succeed, and then
      // fail the equality check instead of uncompress.
      Bytes inflated(filtered.size() + 16);
      uLongf inflated_size = static_cast<uLongf>(inflated.size());
      ASSERT_EQ(uncompress(inflated.data(), &inflated_size, stream.data(), static_cast<uLong>(stream.size())), Z_OK)
          << label;
      inflated.resize(inflated_size);
      EXPECT_TRUE(inflated == filtered) << label;

      int width = 0, height = 0, channels = 0;
      std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
          stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4),
          stbi_image_free);
      ASSERT_TRUE(pixels) << label;
      ASSERT_EQ(width, 1000);
      ASSERT_EQ(height, 700);
      // Four channels are requested, so the decoded bytes can be compared directly with the RGBA
      // source.
      EXPECT_TRUE(std::memcmp(pixels.get(), bitmap.pixels.data(), bitmap.pixels.size()) == 0) << label;
    }
  }
}

// Accepts a set number of writes, then answers every later write with a "disk full" error.
class FailingSink final : public ByteSink {
 public:
  explicit FailingSink(std::size_t writes_allowed) : writes_left_(writes_allowed) {}
  Status write(std::span<const std::uint8_t>) override {
    if (writes_left_ == 0) return Error{"disk full", {}};
    --writes_left_;
    return {};
  }

 private:
  std::size_t writes_left_;
};

TEST(PngEncoding, SinkFailureIsTheResult) {
  const Bitmap bitmap = testing::noisy_picture(1000, 700);
  // Failing at the first, second, sixth and twenty-first write tests failure at different stages
  // of the stream.
  for (std::size_t allowed : {0, 1, 5, 20}) {
    FailingSink sink(allowed);
    const Status written = png::encode_with_threads(bitmap, sink, 4);
    ASSERT_FALSE(written) << allowed;
    EXPECT_EQ(written.error().message, "disk full");
  }
}

}  // namespace
}  // namespace nesk::core
