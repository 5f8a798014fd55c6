/*
 * Implements the COM object handed to Windows for accent-colour change events. QueryInterface
 * answers for IUnknown, IAgileObject and the handler interface with this object itself. For
 * IMarshal it answers with a ForwardingMarshaler that shares this object's identity. Invoke only
 * forwards a signal through the held sender, and lifetime is an atomic reference count that starts
 * at one.
 */
#include "studio/design/windows_accent/accent_change_delegate.h"

#include <objidl.h>

#include <new>

#include "studio/design/windows_accent/forwarding_marshaler.h"

namespace nesk::studio::design {

AccentChangeDelegate* AccentChangeDelegate::create(ui::SignalSender sender) {
  return new (std::nothrow) AccentChangeDelegate(std::move(sender));
}

HRESULT STDMETHODCALLTYPE AccentChangeDelegate::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (core::null_iid(iid)) return E_POINTER;
  *out = nullptr;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IAgileObject) || iid == __uuidof(IColorValuesChangedHandler)) {
    *out = static_cast<IColorValuesChangedHandler*>(this);
    AddRef();
    return S_OK;
  }
  if (iid == __uuidof(IMarshal)) {
    AddRef();
    // The reference just added is adopted by the marshaler, which keeps this object alive for as
    // long as the marshaler lives.
    return ForwardingMarshaler::create(core::ComPtr<IUnknown>::adopt(this), out);
  }
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE AccentChangeDelegate::AddRef() { return references_.fetch_add(1) + 1; }

ULONG STDMETHODCALLTYPE AccentChangeDelegate::Release() {
  const ULONG left = references_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE AccentChangeDelegate::Invoke(IInspectable*, IInspectable*) {
  // Dropped when a signal is pending already or the watcher is gone.
  sender_.signal();
  return S_OK;
}

}  // namespace nesk::studio::design
