#pragma once

#include <chrono>

#include "core/error.h"
#include "core/com_ptr.h"
#include "studio/capture/capture_device.h"
#include "studio/capture/capture_frame_signal.h"
#include "studio/capture/capture_platform.h"
#include "studio/capture/graphics_capture_abi.h"

namespace nesk::studio {

// The longest wait for a session's first frame.
inline constexpr std::chrono::nanoseconds FRAME_TIMEOUT = std::chrono::seconds(1) + std::chrono::nanoseconds(800'000'000);

// One started capture of one item. Consumed by read_frame; a session dropped unread is closed and
// released, so no capture outlives its grab.
struct CaptureSession {
  FrameSignalReceiver frame_signal;
  core::ComPtr<IDirect3D11CaptureFramePool> frame_pool;
  core::ComPtr<IGraphicsCaptureSession> session;
  EventRegistrationToken token{};

  CaptureSession() = default;
  CaptureSession(CaptureSession&&) noexcept = default;
  CaptureSession& operator=(CaptureSession&& other) noexcept;
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;
  ~CaptureSession();
};

// Starts capturing `item` (taken over: released by the session, or here on failure) into a
// one-buffer free-threaded frame pool; `cursor` decides whether the cursor is drawn into frames.
core::Result<CaptureSession> start_capture_session(const CaptureDevice& device, core::ComPtr<IGraphicsCaptureItem> item,
                                                   bool cursor,
                                                   const CapturePlatform& platform = system_capture_platform());

// Closes a capture object (session, frame pool, frame) through its IClosable, which lets go of
// what it holds before the last reference does; nothing for null, a failure is ignored.
template <class T>
void close_capture_object(const core::ComPtr<T>& object) {
  core::ComPtr<IClosable> closable;
  if (SUCCEEDED(object.as(closable)) && closable) closable->Close();
}

// Tear-down in this order, each failure ignored: the session's Close, the pool's
// RemoveFrameArrived, the pool's Close. Then everything the record holds is released.
void close_capture_session(CaptureSession& session);

}  // namespace nesk::studio
