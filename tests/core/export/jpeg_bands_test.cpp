/*
 * Tests the JPEG encoder on pictures large enough to be coded in bands. For every thread count and
 * for simultaneous callers, the output must be the same bytes as a single-threaded encode. The
 * stb_image decoding must stay close to the picture flattened onto white, and it must get closer
 * as quality rises. walk parses the marker layout, so the tests can check that a restart interval
 * and cycling RST markers appear only for large pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "core/export/jpeg_encoder.h"

#include <stb_image.h>

namespace nesk::core {
namespace {

// Odd sizes, large enough for more than eight bands: gentle colour fields, a few hard edges, and
// a half-transparent strip.
Bitmap large_picture(std::uint32_t width, std::uint32_t height) {
  // Four bytes per pixel in RGBA order. The size_t cast keeps width times height from overflowing
  // 32 bits.
  Bitmap bitmap{width, height, std::vector<std::uint8_t>(size_t{width} * height * 4)};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &bitmap.pixels[(size_t{y} * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(128 + 100 * std::sin(x / 90.0) * std::cos(y / 70.0));
      p[1] = static_cast<std::uint8_t>(128 + 90 * std::sin((x + y) / 150.0));
      p[2] = static_cast<std::uint8_t>((x / 200 + y / 160) % 2 ? 200 : 60);
      // The alpha ramp runs from 0 at the left edge to 255 at the right. It divides by width minus
      // one, but only for rows 300 to 419, so a one-pixel-wide picture must stay under 301 rows.
      p[3] = static_cast<std::uint8_t>(y >= 300 && y < 420 ? x * 255 / (width - 1) : 255);
    }
  }
  return bitmap;
}

std::vector<std::uint8_t> encode(const Bitmap& bitmap, int quality, unsigned threads) {
  VectorSink sink;
  // EXPECT rather than ASSERT, so a failure is recorded and the caller still gets whatever bytes
  // were written.
  EXPECT_TRUE(encode_jpeg(bitmap, static_cast<std::uint8_t>(quality), sink, threads));
  return sink.take();
}

// Mean absolute difference per channel between stb_image's decoding and the flattened picture.
double decoded_error(const std::vector<std::uint8_t>& file, const Bitmap& bitmap) {
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 3),
      stbi_image_free);
  // A failed decode or a wrong size returns a huge error, so every "less than" check on the result
  // fails.
  if (!pixels || width != int(bitmap.width) || height != int(bitmap.height)) return 1e9;
  const std::vector<std::uint8_t> rgb = flatten_on_white(bitmap);
  double sum = 0;
  for (size_t i = 0; i < rgb.size(); ++i) sum += std::abs(int(pixels.get()[i]) - int(rgb[i]));
  return sum / double(rgb.size());
}

struct Segments {
  std::vector<int> markers;       // every marker in file order, RSTn and EOI included
  std::vector<int> sampling;      // SOF0's sampling byte per component
  int restart_interval = 0;       // from DRI, 0 without
  // Set to false on the first structural check that fails; the other fields are then partial.
  bool valid = true;
};

// Walks the headers segment by segment, then the scan byte by byte: 0xFF is either stuffed with
// 0x00 or starts a marker.
Segments walk(const std::vector<std::uint8_t>& file) {
  Segments s;
  size_t i = 0;
  // Marks the walk invalid and returns what was collected so far.
  auto fail = [&] {
    s.valid = false;
    return s;
  };
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return fail();
  s.markers.push_back(0xD8);
  i = 2;
  while (true) {
    if (i + 4 > file.size() || file[i] != 0xFF) return fail();
    const int marker = file[i + 1];
    // The big-endian segment length counts its own two bytes but not the marker, so the next
    // segment starts at i + 2 + length.
    const size_t length = size_t{file[i + 2]} << 8 | file[i + 3];
    if (length < 2 || i + 2 + length > file.size()) return fail();
    s.markers.push_back(marker);
    const std::uint8_t* body = &file[i + 4];
    if (marker == 0xC0) {
      // Baseline SOF0 with three components is 2 length bytes, precision, height (2 bytes), width
      // (2 bytes), a count of 3, then three 3-byte component entries: 2 + 6 + 9 = 17. The sampling
      // byte is the second byte of each entry.
      if (length != 17 || body[5] != 3) return fail();
      for (int c = 0; c < 3; ++c) s.sampling.push_back(body[6 + c * 3 + 1]);
    }
    if (marker == 0xDD) {
      if (length != 4) return fail();
      s.restart_interval = body[0] << 8 | body[1];
    }
    i += 2 + length;
    // SOS is the last header. Entropy-coded data follows it, and it cannot be walked by segment
    // lengths.
    if (marker == 0xDA) break;
  }
  while (i + 1 < file.size()) {
    if (file[i] != 0xFF) {
      ++i;
      continue;
    }
    const int next = file[i + 1];
    if (next == 0x00) {
      i += 2;
    } else if ((next >= 0xD0 && next <= 0xD7) || next == 0xD9) {
      s.markers.push_back(next);
      i += 2;
      if (next == 0xD9) break;
    } else {
      return fail();
    }
  }
  // EOI must be the last two bytes of the file, with nothing after it.
  if (i != file.size() || s.markers.back() != 0xD9) return fail();
  return s;
}

TEST(JpegBands, LargePictureDecodesCloseWhateverTheThreadCount) {
  const Bitmap bitmap = large_picture(1203, 1201);
  const std::vector<std::uint8_t> single = encode(bitmap, 90, 1);
  EXPECT_LT(decoded_error(single, bitmap), 3.0);
  // Thread counts 2, 3, 8 and 0 must all give bytes identical to the single-threaded encode.
  for (unsigned threads : {2u, 3u, 8u, 0u}) {
    EXPECT_EQ(encode(bitmap, 90, threads), single) << threads << " threads";
  }
  // The plain entry point codes the same bytes.
  VectorSink sink;
  ASSERT_TRUE(encode_jpeg(bitmap, 90, sink));
  EXPECT_EQ(sink.bytes(), single);
}

TEST(JpegBands, ConcurrentCallersShareTheHelpers) {
  const Bitmap bitmap = large_picture(1203, 1201);
  const std::vector<std::uint8_t> expected = encode(bitmap, 90, 1);
  std::vector<std::uint8_t> results[3];
  std::vector<std::thread> callers;
  // Three threads encode at the same time, each asking for thread count 0. Each result must still
  // match the single-threaded bytes.
  for (auto& result : results) callers.emplace_back([&] { result = encode(bitmap, 90, 0); });
  for (std::thread& caller : callers) caller.join();
  for (const auto& result : results) EXPECT_EQ(result, expected);
}

TEST(JpegBands, HigherQualityIsCloserInBands) {
  const Bitmap bitmap = large_picture(1203, 1201);
  const double at50 = decoded_error(encode(bitmap, 50, 4), bitmap);
  const double at90 = decoded_error(encode(bitmap, 90, 4), bitmap);
  const double at100 = decoded_error(encode(bitmap, 100, 4), bitmap);
  EXPECT_LT(at90, at50);
  EXPECT_LT(at100, at90);
  EXPECT_LT(at100, 1.0);
}

TEST(JpegBands, MarkersOfABandedFile) {
  const std::uint32_t width = 1203, height = 1201;
  const Segments s = walk(encode(large_picture(width, height), 90, 0));
  ASSERT_TRUE(s.valid);
  // 0x11 means one horizontal and one vertical sample per component, so each MCU is a single 8x8
  // block of each channel.
  EXPECT_EQ(s.sampling, (std::vector<int>{0x11, 0x11, 0x11}));
  ASSERT_GT(s.restart_interval, 0);
  // The expected order is SOI, APP0, DQT, SOF0, DHT, DRI, SOS. DQT and DHT each appear once.
  const std::vector<int> headers = {0xD8, 0xE0, 0xDB, 0xC0, 0xC4, 0xDD, 0xDA};
  ASSERT_GE(s.markers.size(), headers.size() + 1);
  EXPECT_EQ(std::vector<int>(s.markers.begin(), s.markers.begin() + 7), headers);
  // For 1203x1201 this is 151 times 151, or 22801 MCUs.
  const size_t mcus = size_t{(width + 7) / 8} * ((height + 7) / 8);
  const size_t intervals = (mcus + s.restart_interval - 1) / s.restart_interval;
  ASSERT_GT(intervals, 9u) << "the count must pass RST7 and start again";
  std::vector<int> scan_markers;
  // No RST follows the last interval, so there is one marker fewer than there are intervals. The
  // markers count D0 to D7 and then start again at D0.
  for (size_t n = 0; n + 1 < intervals; ++n) scan_markers.push_back(0xD0 + int(n % 8));
  scan_markers.push_back(0xD9);
  EXPECT_EQ(std::vector<int>(s.markers.begin() + 7, s.markers.end()), scan_markers);
}

TEST(JpegBands, SmallPicturesHaveNoRestartMarkers) {
  // Up to 300x200 the encode has no DRI segment and no RST markers, so the header list lacks 0xDD.
  for (const auto& [w, h] : {std::pair{1u, 1u}, {9u, 17u}, {300u, 200u}}) {
    const Segments s = walk(encode(large_picture(w, h), 90, 0));
    ASSERT_TRUE(s.valid) << w << "x" << h;
    EXPECT_EQ(s.restart_interval, 0);
    EXPECT_EQ(s.markers, (std::vector<int>{0xD8, 0xE0, 0xDB, 0xC0, 0xC4, 0xDA, 0xD9})) << w << "x" << h;
    EXPECT_EQ(s.sampling, (std::vector<int>{0x11, 0x11, 0x11}));
  }
}

TEST(JpegBands, WideAndTallPicturesKeepTheIntervalInRange) {
  // Very wide: two MCU rows a band; very tall and narrow: a thousand.
  for (const auto& [w, h] : {std::pair{9001u, 70u}, {13u, 40001u}}) {
    const Bitmap bitmap = large_picture(w, h);
    const std::vector<std::uint8_t> file = encode(bitmap, 90, 0);
    const Segments s = walk(file);
    ASSERT_TRUE(s.valid) << w << "x" << h;
    EXPECT_GT(s.restart_interval, 0) << w << "x" << h;
    EXPECT_LT(decoded_error(file, bitmap), 3.0) << w << "x" << h;
    // Even at these extreme shapes, the automatic thread count must give the same bytes as one
    // thread.
    EXPECT_EQ(encode(bitmap, 90, 1), file) << w << "x" << h;
  }
}

}  // namespace
}  // namespace nesk::core
