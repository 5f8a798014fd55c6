#pragma once

#include "core/com_ptr.h"
#include "studio/capture/capture_com_object.h"
#include "studio/capture/capture_frame_signal.h"
#include "studio/capture/graphics_capture_abi.h"

namespace nesk::studio {

// The FrameArrived delegate registered with a free-threaded frame pool. The pool calls it on a
// system thread, so it is agile (IAgileObject, free-threaded marshaler) and does nothing but
// queue a signal for the grab's own thread.
class FrameArrivedHandler final : public ComObject<IFrameArrivedHandler> {
 public:
  // A new handler with one reference, owned by the caller.
  static FrameArrivedHandler* create(FrameSignalSender sender);

  HRESULT STDMETHODCALLTYPE Invoke(IDirect3D11CaptureFramePool* sender, IInspectable* args) override;

 private:
  explicit FrameArrivedHandler(FrameSignalSender sender);

  void* find_interface(REFIID iid) override;

  FrameSignalSender sender_;
  core::ComPtr<IUnknown> marshaler_;
};

}  // namespace nesk::studio
