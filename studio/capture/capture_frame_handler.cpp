#include "studio/capture/capture_frame_handler.h"

#include <objidl.h>

#include "studio/capture/capture_com_object.h"

namespace nesk::studio {

FrameArrivedHandler* FrameArrivedHandler::create(FrameSignalSender sender) {
  return new FrameArrivedHandler(std::move(sender));
}

FrameArrivedHandler::FrameArrivedHandler(FrameSignalSender sender) : sender_(std::move(sender)) {
  live_capture_objects().fetch_add(1);
  // Aggregated by this object for its whole life: the IMarshal it hands out lives inside it.
  if (FAILED(CoCreateFreeThreadedMarshaler(static_cast<IUnknown*>(this), marshaler_.put()))) marshaler_.reset();
}

FrameArrivedHandler::~FrameArrivedHandler() { live_capture_objects().fetch_sub(1); }

HRESULT STDMETHODCALLTYPE FrameArrivedHandler::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (core::null_iid(iid)) return E_POINTER;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IFrameArrivedHandler) || iid == __uuidof(IAgileObject)) {
    *out = static_cast<IFrameArrivedHandler*>(this);
    AddRef();
    return S_OK;
  }
  if (iid == __uuidof(IMarshal)) {
    // The aggregated marshaler adds the reference through this object's own count.
    if (!marshaler_) return E_NOINTERFACE;
    return marshaler_->QueryInterface(iid, out);
  }
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE FrameArrivedHandler::AddRef() { return references_.fetch_add(1) + 1; }

ULONG STDMETHODCALLTYPE FrameArrivedHandler::Release() {
  const ULONG left = references_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE FrameArrivedHandler::Invoke(IDirect3D11CaptureFramePool*, IInspectable*) {
  sender_.try_send();
  return S_OK;
}

}  // namespace nesk::studio
