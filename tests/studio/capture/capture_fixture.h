#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "studio/capture/capture_com_object.h"
#include "studio/capture/capture_hresult.h"
#include "support/fake_capture.h"

namespace nesk::studio {

// A scripted capture system per test. Every test ends with no capture object alive and with
// RoUninitialize called once for every successful RoInitialize.
class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { alive_before_ = live_capture_objects().load(); }
  void TearDown() override {
    EXPECT_EQ(live_capture_objects().load(), alive_before_) << "capture objects left alive";
    const int initialised = fake.initialize_calls.load() * (SUCCEEDED(fake.initialize_result) ? 1 : 0);
    EXPECT_EQ(fake.uninitialize_calls.load(), initialised);
  }

  static HWND window_handle(std::uintptr_t value) { return reinterpret_cast<HWND>(value); }
  static HMONITOR monitor_handle(std::uintptr_t value) { return reinterpret_cast<HMONITOR>(value); }

  // One window item that the fake captures.
  HWND script_window(const testing::FakeItemScript& script) {
    fake.items[0x51] = script;
    return window_handle(0x51);
  }

  // Whether `picture` is the fake pattern of `seed` in its top-left width x height pixels, RGBA.
  static bool shows_pattern(const core::Bitmap& picture, std::uint8_t seed) {
    for (std::uint32_t y = 0; y < picture.height; ++y) {
      for (std::uint32_t x = 0; x < picture.width; ++x) {
        const auto bgra = testing::fake_pattern(seed, x, y);
        const std::uint8_t* rgba = picture.pixels.data() + (std::size_t{y} * picture.width + x) * 4;
        if (rgba[0] != bgra[2] || rgba[1] != bgra[1] || rgba[2] != bgra[0] || rgba[3] != bgra[3]) return false;
      }
    }
    return true;
  }

  testing::FakeCapture fake;

 private:
  std::int64_t alive_before_ = 0;
};

}  // namespace nesk::studio
