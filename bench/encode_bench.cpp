// PNG and JPEG encoding of a 3840 x 2160 screenshot, each beside a library baseline measured in the
// same run: stb_image_write's encoders, and zlib level 1 over the raw bytes.

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/export/byte_sink.h"
#include "core/export/image_encoding.h"
#include "core/export/image_file.h"
#include "core/export/jpeg_encoder.h"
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


// JPEG: ours as users run it (into a file, and into a reused memory block), beside
// stb_image_write into a reserved buffer, at quality 90 and 95; then ours on 1, 2 and all cores.

// A memory sink kept warm between runs, as a caller encoding repeatedly would keep it.
class WarmSink final : public nesk::core::ByteSink {
 public:
  explicit WarmSink(std::size_t capacity) { bytes_.reserve(capacity); }
  nesk::core::Status write(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return {};
  }
  void clear() { bytes_.clear(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

struct Spread {
  double min, median, max;
  std::size_t bytes;
};

template <class Encode>
Spread spread(int runs, Encode&& encode) {
  std::vector<double> seconds;
  std::size_t bytes = 0;
  encode();  // warm-up: first-touch costs belong to no run
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    bytes = encode();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return {*std::min_element(seconds.begin(), seconds.end()), nesk::bench::median(seconds),
          *std::max_element(seconds.begin(), seconds.end()), bytes};
}

void print_spread(const char* name, const Spread& s, double megapixels) {
  std::printf("encode_bench: %-22s min %6.1f ms  median %6.1f ms  max %6.1f ms  %6.1f MP/s %9zu bytes\n", name,
              s.min * 1e3, s.median * 1e3, s.max * 1e3, megapixels / s.median, s.bytes);
}

void print_ratio(const char* name, const Spread& ours, const Spread& baseline) {
  std::printf("encode_bench: %-22s time ratio %.2f (median), %.2f (min) -> %.2fx faster\n", name,
              ours.median / baseline.median, ours.min / baseline.min, baseline.median / ours.median);
}

void jpeg_benchmarks(const Bitmap& picture, double megapixels) {
  constexpr int kRuns = 11;
  const int w = static_cast<int>(picture.width), h = static_cast<int>(picture.height);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "nesk_encode_bench.jpg";
  WarmSink sink(picture.pixels.size());
  std::vector<std::uint8_t> stb_out;
  stb_out.reserve(picture.pixels.size());
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::printf("encode_bench: jpeg, %d x %d, %d runs after one warm-up, %u cores\n", w, h, kRuns, cores);

  for (int quality : {90, 95}) {
    nesk::core::Settings settings;
    settings.format = nesk::core::ImageFormat::Jpeg;
    settings.quality = static_cast<std::uint8_t>(quality);
    const Spread to_file = spread(kRuns, [&] {
      (void)nesk::core::write_image_file(file, true, picture, settings);
      return static_cast<std::size_t>(std::filesystem::file_size(file));
    });
    const Spread to_memory = spread(kRuns, [&] {
      sink.clear();
      (void)nesk::core::encode_image(picture, nesk::core::ImageFormat::Jpeg, settings.quality, sink);
      return sink.size();
    });
    const Spread stb = spread(kRuns, [&] {
      stb_out.clear();
      stbi_write_jpg_to_func(stb_append, &stb_out, w, h, 4, picture.pixels.data(), quality);
      return stb_out.size();
    });
    std::printf("encode_bench: jpeg quality %d\n", quality);
    print_spread("ours, file", to_file, megapixels);
    print_spread("ours, memory", to_memory, megapixels);
    print_spread("stb, memory", stb, megapixels);
    print_ratio("ours file / stb", to_file, stb);
    print_ratio("ours memory / stb", to_memory, stb);
  }

  std::printf("encode_bench: jpeg quality 90 by thread count, into memory\n");
  Spread single{};
  for (unsigned threads : {1u, 2u, cores}) {
    const Spread s = spread(kRuns, [&] {
      sink.clear();
      (void)nesk::core::encode_jpeg(picture, 90, sink, threads);
      return sink.size();
    });
    if (threads == 1) single = s;
    char name[32];
    std::snprintf(name, sizeof name, "ours, %u thread%s", threads, threads == 1 ? "" : "s");
    print_spread(name, s, megapixels);
    if (threads != 1) std::printf("encode_bench: %-22s speed-up %.2fx\n", "", single.median / s.median);
  }
  std::filesystem::remove(file);
}

}  // namespace

int main() {
  const Bitmap picture = screenshot(3840, 2160);
  const double megapixels = picture.width * double(picture.height) / 1e6;
  const int w = static_cast<int>(picture.width), h = static_cast<int>(picture.height);

  const Measure png = measure([&] {
    nesk::core::VectorSink sink;
    (void)nesk::core::encode_image(picture, nesk::core::ImageFormat::Png, 90, sink);
    return sink.bytes().size();
  });
  const Measure stb_png = measure([&] {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(stb_append, &out, w, h, 4, picture.pixels.data(), w * 4);
    return out.size();
  });
  const Measure zlib = measure([&] {
    uLongf size = compressBound(static_cast<uLong>(picture.pixels.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, picture.pixels.data(), static_cast<uLong>(picture.pixels.size()), 1);
    return static_cast<std::size_t>(size);
  });

  std::printf("encode_bench: 3840 x 2160 screenshot, median of 5 runs\n");
  report("png", png, "stb png", stb_png, megapixels);
  report("png", png, "zlib 1 raw", zlib, megapixels);
  jpeg_benchmarks(picture, megapixels);
  return 0;
}
