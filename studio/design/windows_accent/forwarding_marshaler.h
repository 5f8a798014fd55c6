#pragma once

#include <windows.h>
#include <objidl.h>

#include <atomic>

#include "core/com_ptr.h"

namespace nesk::studio::design {

// The IMarshal of an agile object that does not aggregate: a free-threaded marshaler does the
// work while this object keeps the owner alive and answers for the owner's identity.
class ForwardingMarshaler final : public IMarshal {
 public:
  // Takes over the owner's reference. On success *out holds the new marshaler; on failure it is
  // null and the reference is released.
  static HRESULT create(core::ComPtr<IUnknown> owner, void** out);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetUnmarshalClass(REFIID iid, void* object, DWORD context, void* context_data,
                                              DWORD flags, CLSID* marshaler_class) override;
  HRESULT STDMETHODCALLTYPE GetMarshalSizeMax(REFIID iid, void* object, DWORD context, void* context_data,
                                              DWORD flags, DWORD* size) override;
  HRESULT STDMETHODCALLTYPE MarshalInterface(IStream* stream, REFIID iid, void* object, DWORD context,
                                             void* context_data, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE UnmarshalInterface(IStream* stream, REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE ReleaseMarshalData(IStream* stream) override;
  HRESULT STDMETHODCALLTYPE DisconnectObject(DWORD reserved) override;

 private:
  ForwardingMarshaler(core::ComPtr<IUnknown> owner, core::ComPtr<IMarshal> inner)
      : owner_(std::move(owner)), inner_(std::move(inner)) {}
  ~ForwardingMarshaler() = default;

  core::ComPtr<IUnknown> owner_;
  core::ComPtr<IMarshal> inner_;
  std::atomic<ULONG> references_{1};
};

}  // namespace nesk::studio::design
