#pragma once

#include <windows.h>

#include "core/document/geometry.h"
#include "core/error.h"
#include "studio/capture/capture_device.h"
#include "studio/capture/capture_platform.h"
#include "studio/capture/capture_session.h"
#include "studio/capture/capture_types.h"

namespace nesk::studio {

// The whole virtual desktop, every monitor captured at practically the same moment, with the
// monitors, the pickable windows and the cursor position. `cursor` decides whether the cursor is
// drawn into the picture.
core::Result<DesktopCapture> capture_desktop(bool cursor, const CapturePlatform& platform = system_capture_platform());

// One window afresh, at the size its frame is delivered.
core::Result<core::Bitmap> capture_window(HWND window, bool cursor,
                                          const CapturePlatform& platform = system_capture_platform());

// Starts the capture of one monitor through the capture-item interop.
core::Result<CaptureSession> start_monitor_session(const MonitorInfo& monitor, IGraphicsCaptureItemInterop* interop,
                                                   const CaptureDevice& device, bool cursor,
                                                   const CapturePlatform& platform = system_capture_platform());

}  // namespace nesk::studio
