#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/com_ptr.h"
#include "studio/capture/capture_platform.h"

namespace nesk::testing {

// What one capture item (a monitor or window handle) does in a fake capture.
struct FakeItemScript {
  // GraphicsCaptureItem.Size, which also sizes the frame pool.
  std::int32_t item_width = 0;
  std::int32_t item_height = 0;
  // The frame: a real texture of this size holding fake_pattern, and its ContentSize.
  std::uint32_t texture_width = 0;
  std::uint32_t texture_height = 0;
  std::int32_t content_width = 0;
  std::int32_t content_height = 0;
  // Distinguishes the patterns of several items.
  std::uint8_t seed = 0;
  // FrameArrived calls made, each from its own thread, while StartCapture runs.
  int arrivals = 1;
  HRESULT create_result = S_OK;
  bool item_missing = false;
  HRESULT start_result = S_OK;
  // The pool lets go of the handler at the start without ever calling it.
  bool drop_handler = false;
  // TryGetNextFrame succeeds without a frame.
  bool frame_missing = false;
  // The session answers IGraphicsCaptureSession2 (the cursor setting).
  bool cursor_interface = true;

  // An item whose size, texture and content all agree.
  static FakeItemScript sized(std::uint32_t width, std::uint32_t height, std::uint8_t seed = 0);
};

// The BGRA bytes of pixel (x, y) in a fake frame texture.
std::array<std::uint8_t, 4> fake_pattern(std::uint8_t seed, std::uint32_t x, std::uint32_t y);

// A scripted capture system: a real Direct3D 11 device, fake capture classes and scripted system
// queries, with counts of every call the grabs must balance.
class FakeCapture {
 public:
  FakeCapture();
  ~FakeCapture();
  FakeCapture(const FakeCapture&) = delete;
  FakeCapture& operator=(const FakeCapture&) = delete;

  const studio::CapturePlatform& platform() const { return platform_; }

  // Scripts.
  HRESULT initialize_result = S_OK;
  HRESULT supported_result = S_OK;
  bool supported = true;
  std::map<std::wstring, HRESULT> factory_results;
  std::map<std::wstring, bool> factory_missing;
  HRESULT device_result = S_OK;
  bool device_missing = false;
  bool context_missing = false;
  std::optional<core::Error> conversion_error;
  bool conversion_missing = false;
  std::vector<studio::MonitorInfo> monitors;
  std::optional<POINT> cursor;
  std::vector<studio::WindowInfo> windows;
  bool window_exists = true;
  std::optional<DWORD> affinity = DWORD{0};
  std::map<std::uintptr_t, FakeItemScript> items;

  // What happened.
  std::atomic<int> initialize_calls{0};
  std::atomic<int> uninitialize_calls{0};
  std::atomic<int> items_created{0};
  std::atomic<int> sessions_started{0};
  std::atomic<int> sessions_closed{0};
  std::atomic<int> pools_closed{0};
  std::atomic<int> handlers_removed{0};
  std::atomic<int> frames_taken{0};
  std::atomic<int> frames_closed{0};
  std::vector<bool> cursor_flags;

  ID3D11Device* device() const { return device_.get(); }

 private:
  HRESULT activation_factory(const wchar_t* class_name, REFIID iid, void** factory);

  core::ComPtr<ID3D11Device> device_;
  studio::CapturePlatform platform_;
};

}  // namespace nesk::testing
