#pragma once

#include "core/document/geometry.h"
#include "core/error.h"
#include "studio/capture/capture_device.h"
#include "studio/capture/capture_session.h"

namespace nesk::studio {

// Waits at most FRAME_TIMEOUT for the session's first frame and returns it as RGBA, clipped to
// the frame's content size. The session is closed and released on every way out; the device is
// only borrowed.
core::Result<core::Bitmap> read_frame(CaptureSession session, const CaptureDevice& device);

}  // namespace nesk::studio
