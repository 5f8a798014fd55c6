#include "studio/capture/capture_frame_handler.h"

#include <objidl.h>

namespace nesk::studio {

FrameArrivedHandler* FrameArrivedHandler::create(FrameSignalSender sender) {
  return new FrameArrivedHandler(std::move(sender));
}

FrameArrivedHandler::FrameArrivedHandler(FrameSignalSender sender) : sender_(std::move(sender)) {
  // Aggregated by this object for its whole life: the IMarshal it hands out lives inside it.
  if (FAILED(CoCreateFreeThreadedMarshaler(static_cast<IUnknown*>(this), marshaler_.put()))) marshaler_.reset();
}

void* FrameArrivedHandler::find_interface(REFIID iid) {
  if (iid == __uuidof(IAgileObject)) return as_interface<IFrameArrivedHandler>();
  if (iid != __uuidof(IMarshal)) return ComObject::find_interface(iid);
  if (!marshaler_) return nullptr;
  void* marshal = nullptr;
  if (FAILED(marshaler_->QueryInterface(iid, &marshal))) return nullptr;
  // The aggregated marshaler counted that reference on this object, which QueryInterface counts
  // once more.
  Release();
  return marshal;
}

HRESULT STDMETHODCALLTYPE FrameArrivedHandler::Invoke(IDirect3D11CaptureFramePool*, IInspectable*) {
  sender_.try_send();
  return S_OK;
}

}  // namespace nesk::studio
