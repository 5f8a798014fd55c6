#pragma once

#include <atomic>

#include "core/com_ptr.h"
#include "studio/capture/capture_frame_signal.h"
#include "studio/capture/graphics_capture_abi.h"

namespace nesk::studio {

// The FrameArrived delegate registered with a free-threaded frame pool. The pool calls it on a
// system thread, so it is agile (IAgileObject, free-threaded marshaler) and does nothing but
// queue a signal for the grab's own thread.
class FrameArrivedHandler final : public IFrameArrivedHandler {
 public:
  // A new handler with one reference, owned by the caller.
  static FrameArrivedHandler* create(FrameSignalSender sender);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Invoke(IDirect3D11CaptureFramePool* sender, IInspectable* args) override;

 private:
  explicit FrameArrivedHandler(FrameSignalSender sender);
  ~FrameArrivedHandler();

  FrameSignalSender sender_;
  core::ComPtr<IUnknown> marshaler_;
  std::atomic<ULONG> references_{1};
};

}  // namespace nesk::studio
