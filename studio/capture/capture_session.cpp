/*
 * Starts a graphics capture of one item and tears it down again. start_capture_session builds a
 * chain through the platform's activation factory. The item's size sizes a free-threaded pool with
 * one B8G8R8A8 buffer. The pool makes the session, and the session's second interface sets the
 * cursor flag. A FrameArrived handler carrying the signal sender is registered before
 * StartCapture. The resulting CaptureSession owns the receiver, pool, session and token, and its
 * destructor and move assignment both run close_capture_session, so the capture it holds is torn
 * down before it is dropped or replaced.
 */
#include "studio/capture/capture_session.h"

#include <utility>

#include "studio/capture/capture_frame_handler.h"
#include "studio/capture/capture_hresult.h"

namespace nesk::studio {
CaptureSession& CaptureSession::operator=(CaptureSession&& other) noexcept {
  if (this != &other) {
    // The capture already held is closed first, so assigning a new session over a live one never
    // leaves the old pool's handler registered.
    close_capture_session(*this);
    frame_signal = std::move(other.frame_signal);
    frame_pool = std::move(other.frame_pool);
    session = std::move(other.session);
    token = other.token;
  }
  return *this;
}

CaptureSession::~CaptureSession() { close_capture_session(*this); }

void close_capture_session(CaptureSession& record) {
  close_capture_object(record.session);
  // Without a pool there is no registration to remove, so a default-constructed or already closed
  // record skips the unregistering.
  if (record.frame_pool) {
    record.frame_pool->remove_FrameArrived(record.token);
    close_capture_object(record.frame_pool);
  }
  record.session.reset();
  record.frame_pool.reset();
  // Clearing the receiver and token as well makes a second close, such as the destructor after an
  // explicit close, do nothing.
  record.frame_signal = FrameSignalReceiver();
  record.token = EventRegistrationToken{};
}

core::Result<CaptureSession> start_capture_session(const CaptureDevice& device, core::ComPtr<IGraphicsCaptureItem> item,
                                                   bool cursor, const CapturePlatform& platform) {
  if (!item) return core::Error{"Capture item missing", {}};
  SizeInt32 size{};
  HRESULT result = item->get_Size(&size);
  if (FAILED(result)) return hresult_error(result);

  core::ComPtr<IDirect3D11CaptureFramePoolStatics2> pools;
  result = platform.activation_factory(CAPTURE_FRAME_POOL_CLASS, __uuidof(IDirect3D11CaptureFramePoolStatics2),
                                       pools.put_void());
  if (FAILED(result)) return hresult_error(result);
  if (!pools) return core::Error{"Direct3D11CaptureFramePool factory returned no object", {}};

  // Plain references until the capture starts: a failure before that only releases them.
  core::ComPtr<IDirect3D11CaptureFramePool> pool;
  result = pools->CreateFreeThreaded(device.capture_device.get(), PIXEL_FORMAT_B8G8R8A8, 1, size, pool.put());
  if (FAILED(result)) return hresult_error(result);
  if (!pool) return core::Error{"CreateFreeThreaded returned no object", {}};

  core::ComPtr<IGraphicsCaptureSession> session;
  result = pool->CreateCaptureSession(item.get(), session.put());
  if (FAILED(result)) return hresult_error(result);
  if (!session) return core::Error{"CreateCaptureSession returned no object", {}};
  item.reset();  // the session holds what it needs

  core::ComPtr<IGraphicsCaptureSession2> cursor_setting;
  result = session.as(cursor_setting);
  if (FAILED(result)) return hresult_error(result);
  if (!cursor_setting) return core::Error{"IGraphicsCaptureSession2 query returned no object", {}};
  result = cursor_setting->put_IsCursorCaptureEnabled(cursor ? 1 : 0);
  if (FAILED(result)) return hresult_error(result);

  FrameSignalChannel channel = make_frame_signal_channel();
  auto handler = core::ComPtr<FrameArrivedHandler>::adopt(FrameArrivedHandler::create(std::move(channel.sender)));
  EventRegistrationToken token{};
  result = pool->add_FrameArrived(handler.get(), &token);
  if (FAILED(result)) return hresult_error(result);
  handler.reset();  // the pool keeps its own reference while the handler is registered

  // The receiver goes into the record before StartCapture because the frame can arrive during that
  // call; StandinSession, for one, delivers it before returning.
  CaptureSession record;
  record.frame_signal = std::move(channel.receiver);
  record.frame_pool = std::move(pool);
  record.session = std::move(session);
  record.token = token;
  result = record.session->StartCapture();
  if (FAILED(result)) {
    close_capture_session(record);
    return hresult_error(result);
  }
  return record;
}

}  // namespace nesk::studio
