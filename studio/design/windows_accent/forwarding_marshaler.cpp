/*
 * Gives a non-aggregating agile object an IMarshal. create builds a free-threaded marshaler, and
 * every IMarshal method is passed straight to it. QueryInterface sends every other interface back
 * to the owner, so the pair shows one COM identity. The marshaler holds the owner's reference for
 * as long as it lives, and counts its own references atomically, deleting itself at zero.
 */
#include "studio/design/windows_accent/forwarding_marshaler.h"

#include <new>
#include <utility>

namespace nesk::studio::design {

HRESULT ForwardingMarshaler::create(core::ComPtr<IUnknown> owner, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // Not aggregated: the marshaler marshals whatever pointer it is handed, which is the owner's.
  core::ComPtr<IUnknown> free_threaded;
  HRESULT made = CoCreateFreeThreadedMarshaler(nullptr, free_threaded.put());
  // On any early return the owner ComPtr goes out of scope, which releases the reference it took
  // over.
  if (FAILED(made)) return made;
  core::ComPtr<IMarshal> inner;
  // This is the free-threaded marshaler's own IMarshal, which every forwarding method below calls.
  made = free_threaded.as(inner);
  if (FAILED(made)) return made;
  auto* marshaler = new (std::nothrow) ForwardingMarshaler(std::move(owner), std::move(inner));
  // An allocation failure returns E_OUTOFMEMORY with *out already null.
  if (marshaler == nullptr) return E_OUTOFMEMORY;
  *out = static_cast<IMarshal*>(marshaler);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE ForwardingMarshaler::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // A null iid is rejected only after *out is cleared, so the caller never sees a stale pointer.
  if (core::null_iid(iid)) return E_POINTER;
  if (iid == __uuidof(IMarshal)) {
    *out = static_cast<IMarshal*>(this);
    // The reference added here is the marshaler's own; the owner's count is untouched.
    AddRef();
    return S_OK;
  }
  // Every other interface, IUnknown included, is the owner's: one identity.
  return owner_->QueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE ForwardingMarshaler::AddRef() { return references_.fetch_add(1) + 1; }

ULONG STDMETHODCALLTYPE ForwardingMarshaler::Release() {
  const ULONG left = references_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE ForwardingMarshaler::GetUnmarshalClass(REFIID iid, void* object, DWORD context,
                                                                 void* context_data, DWORD flags,
                                                                 CLSID* marshaler_class) {
  // Every argument, including the object pointer the caller passed, goes to the free-threaded
  // marshaler unchanged; only the IMarshal itself is swapped.
  return inner_->GetUnmarshalClass(iid, object, context, context_data, flags, marshaler_class);
}

HRESULT STDMETHODCALLTYPE ForwardingMarshaler::GetMarshalSizeMax(REFIID iid, void* object, DWORD context,
                                                                 void* context_data, DWORD flags, DWORD* size) {
  return inner_->GetMarshalSizeMax(iid, object, context, context_data, flags, size);
}

HRESULT STDMETHODCALLTYPE ForwardingMarshaler::MarshalInterface(IStream* stream, REFIID iid, void* object,
                                                                DWORD context, void* context_data, DWORD flags) {
  return inner_->MarshalInterface(stream, iid, object, context, context_data, flags);
}

HRESULT STDMETHODCALLTYPE ForwardingMarshaler::UnmarshalInterface(IStream* stream, REFIID iid, void** out) {
  return inner_->UnmarshalInterface(stream, iid, out);
}

HRESULT STDMETHODCALLTYPE ForwardingMarshaler::ReleaseMarshalData(IStream* stream) {
  return inner_->ReleaseMarshalData(stream);
}

HRESULT STDMETHODCALLTYPE ForwardingMarshaler::DisconnectObject(DWORD reserved) {
  return inner_->DisconnectObject(reserved);
}

}  // namespace nesk::studio::design
