// PNG and JPEG encoding of a 3840 x 2160 screenshot as users run it (a saved file, and an encode
// into memory that stays warm between runs), beside stb_image_write into a reserved buffer
// measured in the same run, rounds interleaved so that a busy machine slows both alike; then
// each encoder on 1, 2 and all cores. JPEG is compared at quality 90 (where stb subsamples
// chroma and ours does not) and at 95 (where neither does).

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/export/byte_sink.h"
#include "core/export/image_encoding.h"
#include "core/export/image_file.h"
#include "core/export/jpeg_encoder.h"
#include "core/export/png_encoder.h"
#include "screenshot.h"
#include "timing.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

using nesk::core::Bitmap;
using nesk::core::ImageFormat;

// Timed rounds per contender, run after one untimed warm-up.
constexpr int kRounds = 9;


// Keeps its memory between runs, already touched, the way a reused buffer is.
class WarmSink final : public nesk::core::ByteSink {
 public:
  // The reserve is the raw pixel size. An encoding smaller than the raw pixels then never
  // reallocates, and clear keeps the capacity for the next run.
  explicit WarmSink(std::size_t capacity) { bytes_.reserve(capacity); }
  nesk::core::Status write(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return {};
  }
  // Raises the reservation to what the encoder announces it will write; reserve never shrinks a
  // buffer that is already larger.
  void expect(std::size_t more) override { bytes_.reserve(bytes_.size() + more); }
  void clear() { bytes_.clear(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// stb hands its output over in chunks; each chunk is appended to the vector passed as context.
void stb_append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// Seconds, plus the size of the last run's output.
struct Spread {
  double min = 0, median = 0, max = 0;
  std::size_t bytes = 0;
};

// One encoder under measurement: a run returns the bytes it produced.
struct Contender {
  std::string name;
  std::function<std::size_t()> run;
  std::vector<double> seconds{};
  std::size_t bytes = 0;
};

// Warms every contender once, then runs them in turn for kRounds rounds.
std::vector<Spread> interleaved(std::vector<Contender>& contenders) {
  // The warm-up run is untimed but already records the output size.
  for (Contender& c : contenders) c.bytes = c.run();
  // Every round runs all contenders in the same order, so a slow spell affects each of them alike.
  for (int round = 0; round < kRounds; ++round) {
    for (Contender& c : contenders) {
      const auto start = std::chrono::steady_clock::now();
      c.bytes = c.run();
      c.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::vector<Spread> spreads;
  for (Contender& c : contenders) {
    const auto [low, high] = std::minmax_element(c.seconds.begin(), c.seconds.end());
    spreads.push_back({*low, nesk::bench::median(c.seconds), *high, c.bytes});
  }
  return spreads;
}

// MP/s is megapixels over the median: 8.2944 MP in 0.1 s gives 82.9. Speed is stb's median over
// ours, and size is our bytes over stb's. stb's own row has no baseline.
void report(const char* name, const Spread& ours, const Spread* baseline, double megapixels) {
  std::printf("encode_bench: %-24s ms min %7.1f median %7.1f max %7.1f  %6.1f MP/s %9zu bytes", name,
              ours.min * 1e3, ours.median * 1e3, ours.max * 1e3, megapixels / ours.median, ours.bytes);
  if (baseline != nullptr) {
    std::printf("  %.2fx stb's speed, size x%.3f", baseline->median / ours.median,
                double(ours.bytes) / double(baseline->bytes));
  }
  std::printf("\n");
}

void bench_format(const Bitmap& picture, ImageFormat format, int quality) {
  // 3840 x 2160 gives 8.2944 megapixels.
  const double megapixels = picture.width * double(picture.height) / 1e6;
  const int w = static_cast<int>(picture.width), h = static_cast<int>(picture.height);
  const bool png = format == ImageFormat::Png;
  std::vector<std::uint8_t> stb_out;
  // Reserved to the raw pixel size, so stb's output buffer does not grow during the timed runs.
  stb_out.reserve(picture.pixels.size());
  WarmSink sink(picture.pixels.size());
  // Default settings with only the format and quality set, as the file writer reads them.
  nesk::core::Settings settings;
  settings.format = format;
  settings.quality = static_cast<std::uint8_t>(quality);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / (png ? L"nesk_encode_bench.png" : L"nesk_encode_bench.jpg");

  // stb must stay first: the report compares every other contender with spreads[0].
  std::vector<Contender> contenders = {
      {"stb", [&] {
         stb_out.clear();
         if (png) {
           // 4 channels; the PNG call also takes the row stride of w * 4 bytes.
           stbi_write_png_to_func(stb_append, &stb_out, w, h, 4, picture.pixels.data(), w * 4);
         } else {
           stbi_write_jpg_to_func(stb_append, &stb_out, w, h, 4, picture.pixels.data(), quality);
         }
         return stb_out.size();
       }},
      {"ours into warm memory", [&] {
         sink.clear();
         if (!nesk::core::encode_image(picture, format, settings.quality, sink)) std::printf("encode failed\n");
         return sink.size();
       }},
      {"ours into a file", [&] {
         // The reported size is read back from the written file.
         if (!nesk::core::write_image_file(file, true, picture, settings)) std::printf("file failed\n");
         return static_cast<std::size_t>(std::filesystem::file_size(file));
       }},
  };
  // hardware_concurrency may report 0, and max turns that into 1. When all is 1 or 2, a thread
  // count repeats, and that contender is measured twice under the same name.
  const unsigned all = std::max(1u, std::thread::hardware_concurrency());
  for (const unsigned threads : {1u, 2u, all}) {
    const std::string name = "ours on " + std::to_string(threads) + (threads == 1 ? " thread" : " threads");
    // threads is captured by value because the loop variable changes; the sink, picture and
    // settings are shared by reference.
    contenders.push_back({name, [&, threads] {
                            sink.clear();
                            // Writes into the same warm sink as the contender above, through the
                            // encoder entry points that take a thread count.
                            const nesk::core::Status done = png ? nesk::core::png::encode_with_threads(picture, sink, threads)
                                                                : nesk::core::encode_jpeg(picture, settings.quality, sink, threads);
                            if (!done) std::printf("encode failed\n");
                            return sink.size();
                          }});
  }
  const std::vector<Spread> spreads = interleaved(contenders);
  // The file is removed only after every round, since each file run writes it again.
  std::filesystem::remove(file);

  std::printf("encode_bench: %s%s, %u x %u screenshot, %d interleaved rounds after a warm-up, %u hardware threads\n",
              png ? "PNG" : "JPEG quality ", png ? "" : std::to_string(quality).c_str(), picture.width, picture.height,
              kRounds, all);
  for (std::size_t i = 0; i < contenders.size(); ++i) report(contenders[i].name.c_str(), spreads[i], i == 0 ? nullptr : &spreads[0], megapixels);
}

}  // namespace

int main() {
  // One screenshot serves all three formats, so their byte sizes compare the same picture.
  const Bitmap picture = nesk::bench::screenshot(3840, 2160);
  bench_format(picture, ImageFormat::Png, 90);
  bench_format(picture, ImageFormat::Jpeg, 90);
  bench_format(picture, ImageFormat::Jpeg, 95);
  return 0;
}
