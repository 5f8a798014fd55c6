#pragma once

#include <windows.h>
#include <inspectable.h>

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "core/com_ptr.h"

namespace nesk::studio {

// How many COM objects made by this code (the stand-in layer, the frame handler and test fakes)
// are alive: a grab that returns must have released every one of them.
std::atomic<std::int64_t>& live_capture_objects();

// Reference counting and QueryInterface for an object that implements the given interfaces.
// One definition of each IUnknown and IInspectable method overrides it in every base at once.
template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject() { live_capture_objects().fetch_add(1); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (core::null_iid(iid)) return E_POINTER;
    *out = iid == __uuidof(IUnknown) ? static_cast<IUnknown*>(first()) : find_interface(iid);
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() { return references_.fetch_add(1) + 1; }
  ULONG STDMETHODCALLTYPE Release() {
    const ULONG left = references_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }

  // IInspectable, for the interfaces that derive from it.
  HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) {
    if (count == nullptr || iids == nullptr) return E_POINTER;
    *count = 0;
    *iids = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) {
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) {
    if (level == nullptr) return E_POINTER;
    *level = BaseTrust;
    return S_OK;
  }

 protected:
  virtual ~ComObject() { live_capture_objects().fetch_sub(1); }

  // The interface pointer for iid, or null; IUnknown is answered already. Every interface of
  // the list answers for itself, and IInspectable is the first of them that derives from it;
  // an object that answers more or fewer overrides this and asks it for the rest.
  virtual void* find_interface(REFIID iid) {
    void* found = nullptr;
    ((found = found == nullptr && iid == __uuidof(Interfaces) ? as_interface<Interfaces>() : found), ...);
    if (found == nullptr && iid == __uuidof(IInspectable)) {
      ((found = found == nullptr ? as_inspectable<Interfaces>() : found), ...);
    }
    return found;
  }

  // This object as its interface I, for find_interface.
  template <class I>
  void* as_interface() {
    return static_cast<I*>(this);
  }

 private:
  template <class I>
  void* as_inspectable() {
    if constexpr (std::is_base_of_v<IInspectable, I>) {
      return as_interface<I>();
    } else {
      return nullptr;
    }
  }

  template <class First, class... Rest>
  struct Front {
    using type = First;
  };
  typename Front<Interfaces...>::type* first() { return this; }

  std::atomic<ULONG> references_{1};
};

}  // namespace nesk::studio
