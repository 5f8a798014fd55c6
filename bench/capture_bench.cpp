// Timings of the capture: a whole desktop grab end to end, and the BGRA-to-RGBA readback
// conversion of a 3840 x 2160 frame beside a plain copy of the same bytes.
// Usage: capture_bench [grabs] [conversions]

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "studio/capture/capture_apartment.h"
#include "studio/capture/capture_pixels.h"
#include "studio/capture/desktop_capture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The time since start, as fractional milliseconds.
double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// best starts at 1e300, so the first add always replaces it. mean reports 0 when nothing was
// added.
struct Timing {
  double best = 1e300;
  double total = 0;
  int runs = 0;
  void add(double ms) {
    best = std::min(best, ms);
    total += ms;
    ++runs;
  }
  double mean() const { return runs > 0 ? total / runs : 0; }
};

// The share of a grab spent making the Direct3D device.
void bench_device(int rounds) {
  const nesk::studio::CapturePlatform& platform = nesk::studio::system_capture_platform();
  // The apartment is entered once and held for every device the loop creates. If it cannot be
  // entered, the function returns without printing.
  nesk::core::Result<nesk::studio::WinrtApartment> apartment = nesk::studio::WinrtApartment::enter(platform);
  if (!apartment) return;
  Timing timing;
  for (int i = 0; i < rounds; ++i) {
    const Clock::time_point start = Clock::now();
    // Each device is destroyed at the end of its iteration, so every round times a full creation.
    // The first failure prints the error and skips the summary.
    nesk::core::Result<nesk::studio::CaptureDevice> device = nesk::studio::create_capture_device(platform);
    timing.add(milliseconds_since(start));
    if (!device) {
      std::printf("create_capture_device failed: %s\n", device.error().full_text().c_str());
      return;
    }
  }
  std::printf("create_capture_device: mean %.1f ms, best %.1f ms\n", timing.mean(), timing.best);
}

// Returns 1 on the first failed grab and 0 otherwise; main passes this on as the exit code.
int bench_desktop(int grabs) {
  Timing timing;
  std::uint32_t width = 0, height = 0;
  for (int i = 0; i < grabs; ++i) {
    const Clock::time_point start = Clock::now();
    nesk::core::Result<nesk::studio::DesktopCapture> capture = nesk::studio::capture_desktop(false);
    const double ms = milliseconds_since(start);
    if (!capture) {
      std::printf("capture_desktop failed: %s\n", capture.error().full_text().c_str());
      return 1;
    }
    // The printed size is that of the last grab.
    width = capture.value().size.width;
    height = capture.value().size.height;
    timing.add(ms);
  }
  std::printf("capture_desktop %ux%u: mean %.1f ms, best %.1f ms over %d grabs\n", width, height, timing.mean(),
              timing.best, timing.runs);
  return 0;
}

void bench_conversion(int rounds) {
  constexpr std::uint32_t width = 3840, height = 2160;
  // A mapped texture's rows are usually padded; 64 bytes beyond the pixels.
  constexpr std::size_t pitch = std::size_t{width} * 4 + 64;
  std::vector<std::uint8_t> source(pitch * height);
  // Every source byte is written before timing, so the source pages are already touched when the
  // first round runs.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 31 + 7);
  std::vector<std::uint8_t> target(std::size_t{width} * height * 4);

  Timing convert, copy;
  for (int i = 0; i < rounds; ++i) {
    Clock::time_point start = Clock::now();
    // Reads rows spaced pitch bytes apart and writes them packed at width * 4 bytes, the same
    // layout the copy below produces.
    nesk::studio::bgra_rows_to_rgba(source.data(), pitch, width, height, target.data());
    convert.add(milliseconds_since(start));
    start = Clock::now();
    // The same rows copied as they are.
    for (std::uint32_t row = 0; row < height; ++row) {
      // A target row starts at row * 15360 and a source row at row * 15424; each copy moves 15360
      // bytes.
      std::memcpy(target.data() + std::size_t{row} * width * 4, source.data() + row * pitch, std::size_t{width} * 4);
    }
    copy.add(milliseconds_since(start));
  }
  std::printf("BGRA to RGBA %ux%u: mean %.2f ms, best %.2f ms\n", width, height, convert.mean(), convert.best);
  std::printf("memcpy of the same rows:   mean %.2f ms, best %.2f ms\n", copy.mean(), copy.best);
  // The ratio of the best times: a 6.00 ms conversion beside a 3.00 ms copy prints 2.00x.
  std::printf("conversion / copy (best): %.2fx\n", convert.best / copy.best);
}

}  // namespace

int main(int argc, char** argv) {
  // grabs also sets the number of device creations. Both counts are read with atoi.
  const int grabs = argc > 1 ? std::atoi(argv[1]) : 10;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 30;
  // The conversion runs first and the device second. The desktop grabs run last, and their result
  // becomes the exit code.
  bench_conversion(rounds);
  bench_device(grabs);
  return bench_desktop(grabs);
}
