#pragma once

#include "core/error.h"
#include "core/com_ptr.h"
#include "studio/capture/capture_platform.h"
#include "studio/capture/graphics_capture_abi.h"

namespace nesk::studio {

// The Direct3D 11 device of one grab, with the WinRT device that frame pools need. Used only on
// the grab's thread; everything is released with the record.
struct CaptureDevice {
  core::ComPtr<ID3D11Device> device;
  core::ComPtr<ID3D11DeviceContext> context;
  core::ComPtr<IDirect3DDevice> capture_device;
};

core::Result<CaptureDevice> create_capture_device(const CapturePlatform& platform = system_capture_platform());

}  // namespace nesk::studio
