// PNG and JPEG encoding of a 3840 x 2160 screenshot, each beside a library baseline measured in the
// same run: stb_image_write's encoders, and zlib level 1 over the raw bytes.

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "core/export/byte_sink.h"
#include "core/export/image_encoding.h"
#include "core/export/image_file.h"
#include "core/export/png_encoder.h"
#include "timing.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

using nesk::core::Bitmap;

// A desktop-like picture: flat window backgrounds, rows of text-like marks, and a photo region.
Bitmap screenshot(std::uint32_t width, std::uint32_t height) {
  Bitmap bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 255)};
  std::uint32_t state = 7;
  auto random = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &bitmap.pixels[(std::size_t{y} * width + x) * 4];
      if (x >= 2400 && y >= 300 && y < 1500) {
        // Photo: smooth colour fields with grain.
        const double u = x / 97.0, v = y / 61.0;
        const int grain = static_cast<int>(random() % 9) - 4;
        p[0] = static_cast<std::uint8_t>(128 + 90 * std::sin(u) * std::cos(v * 0.7) + grain);
        p[1] = static_cast<std::uint8_t>(120 + 80 * std::sin(u * 0.5 + v) + grain);
        p[2] = static_cast<std::uint8_t>(110 + 70 * std::cos(u * 0.3 - v * 0.4) + grain);
      } else if (y < 40) {
        p[0] = 32, p[1] = 36, p[2] = 44;  // title bar
      } else if (x < 300) {
        p[0] = 240, p[1] = 242, p[2] = 245;  // side bar
      } else if ((y % 24) < 14 && (x % 640) < 560 && (random() % 100) < 38) {
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(20 + random() % 60);  // text strokes
      }
    }
  }
  return bitmap;
}

struct Measure {
  double seconds;
  std::size_t bytes;
};

template <class Encode>
Measure measure(Encode&& encode) {
  std::size_t bytes = 0;
  const double seconds = nesk::bench::median_seconds(5, [&] { bytes = encode(); });
  return {seconds, bytes};
}

void stb_append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

void report(const char* name, const Measure& ours, const char* baseline_name, const Measure& baseline,
            double megapixels) {
  std::printf("encode_bench: %-5s %7.1f MP/s %9zu bytes | %-10s %7.1f MP/s %9zu bytes | time ratio %.2f\n", name,
              megapixels / ours.seconds, ours.bytes, baseline_name, megapixels / baseline.seconds, baseline.bytes,
              ours.seconds / baseline.seconds);
}

// PNG: what users run (a saved file, an encode into warm memory) beside stb_image_write into a
// reserved buffer, rounds interleaved so a busy machine slows both alike; then thread scaling.

struct Spread {
  double min = 0, median = 0, max = 0;
  std::size_t bytes = 0;
};

Spread spread_of(std::vector<double> seconds, std::size_t bytes) {
  std::sort(seconds.begin(), seconds.end());
  return {seconds.front(), nesk::bench::median(seconds), seconds.back(), bytes};
}

double seconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps its memory between runs, already touched, the way a reused buffer is.
class WarmSink final : public nesk::core::ByteSink {
 public:
  nesk::core::Status write(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return {};
  }
  void expect(std::size_t more) override { bytes_.reserve(bytes_.size() + more); }
  void clear() { bytes_.clear(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

void report_png(const char* name, const Spread& ours, const Spread& baseline, double megapixels) {
  std::printf("encode_bench: %-16s %6.1f MP/s  ms min %7.1f median %7.1f max %7.1f  %9zu bytes", name,
              megapixels / ours.median, ours.min * 1e3, ours.median * 1e3, ours.max * 1e3, ours.bytes);
  if (&ours != &baseline) {
    std::printf("  time x%.3f (%.1f times as fast)  size x%.3f", ours.median / baseline.median,
                baseline.median / ours.median, double(ours.bytes) / double(baseline.bytes));
  }
  std::printf("\n");
}

void bench_png(const Bitmap& picture) {
  constexpr int kRounds = 7;
  const double megapixels = picture.width * double(picture.height) / 1e6;
  const int w = static_cast<int>(picture.width), h = static_cast<int>(picture.height);

  std::vector<std::uint8_t> stb_out;
  stb_out.reserve(picture.pixels.size());
  WarmSink sink;
  nesk::core::Settings settings;
  settings.format = nesk::core::ImageFormat::Png;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / L"nesk_encode_bench.png";

  auto stb_run = [&] {
    stb_out.clear();
    stbi_write_png_to_func(stb_append, &stb_out, w, h, 4, picture.pixels.data(), w * 4);
  };
  auto memory_run = [&] {
    sink.clear();
    if (!nesk::core::encode_image(picture, nesk::core::ImageFormat::Png, 90, sink)) std::printf("png failed\n");
  };
  auto file_run = [&] {
    if (!nesk::core::write_image_file(file, true, picture, settings)) std::printf("png file failed\n");
  };
  memory_run();  // warms the sink and the heap blocks the encoder reuses
  file_run();

  std::vector<double> stb_seconds, memory_seconds, file_seconds;
  for (int round = 0; round < kRounds; ++round) {
    stb_seconds.push_back(seconds_of(stb_run));
    memory_seconds.push_back(seconds_of(memory_run));
    file_seconds.push_back(seconds_of(file_run));
  }
  const Spread stb = spread_of(stb_seconds, stb_out.size());
  const Spread memory = spread_of(memory_seconds, sink.size());
  const Spread saved = spread_of(file_seconds, static_cast<std::size_t>(std::filesystem::file_size(file)));
  std::filesystem::remove(file);

  std::printf("encode_bench: %u x %u screenshot, PNG, %d interleaved rounds, %u hardware threads\n", picture.width,
              picture.height, kRounds, std::thread::hardware_concurrency());
  report_png("stb png", stb, stb, megapixels);
  report_png("png to memory", memory, stb, megapixels);
  report_png("png to file", saved, stb, megapixels);

  const unsigned all = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned threads : {1u, 2u, all}) {
    std::vector<double> seconds;
    for (int round = 0; round < kRounds; ++round) {
      seconds.push_back(seconds_of([&] {
        sink.clear();
        (void)nesk::core::png::encode_with_threads(picture, sink, threads);
      }));
    }
    char name[32];
    std::snprintf(name, sizeof name, "png %u thread%s", threads, threads == 1 ? "" : "s");
    report_png(name, spread_of(seconds, sink.size()), stb, megapixels);
  }

  const double zlib_seconds = seconds_of([&] {
    uLongf size = compressBound(static_cast<uLong>(picture.pixels.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, picture.pixels.data(), static_cast<uLong>(picture.pixels.size()), 1);
  });
  std::printf("encode_bench: zlib level 1 over the raw pixels, one run: %.1f ms\n", zlib_seconds * 1e3);
}
}  // namespace

int main() {
  const Bitmap picture = screenshot(3840, 2160);
  const double megapixels = picture.width * double(picture.height) / 1e6;
  const int w = static_cast<int>(picture.width), h = static_cast<int>(picture.height);

  const Measure jpeg = measure([&] {
    nesk::core::VectorSink sink;
    (void)nesk::core::encode_image(picture, nesk::core::ImageFormat::Jpeg, 90, sink);
    return sink.bytes().size();
  });
  const Measure stb_jpeg = measure([&] {
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(stb_append, &out, w, h, 4, picture.pixels.data(), 90);
    return out.size();
  });

  bench_png(picture);
  std::printf("encode_bench: 3840 x 2160 screenshot, median of 5 runs\n");
  report("jpeg", jpeg, "stb jpeg", stb_jpeg, megapixels);
  return 0;
}
