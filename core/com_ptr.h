#pragma once

#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace nesk::core {

// Whether a QueryInterface was handed a null IID, which callers across the ABI may do. The
// barrier keeps the compiler from assuming that a reference is never null and dropping the check.
inline bool null_iid(REFIID iid) {
  const void* address = &iid;
  asm("" : "+r"(address));
  return address == nullptr;
}

// Owns one COM reference; released when the pointer is reset, reassigned or destroyed.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(const ComPtr& other) : ptr_(other.ptr_) {
    if (ptr_ != nullptr) ptr_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ~ComPtr() { reset(); }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }

  // Takes over a reference the caller already owns.
  static ComPtr adopt(T* ptr) {
    ComPtr result;
    result.ptr_ = ptr;
    return result;
  }
  // Adds a reference of its own.
  static ComPtr share(T* ptr) {
    if (ptr != nullptr) ptr->AddRef();
    return adopt(ptr);
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  void reset() {
    if (T* ptr = std::exchange(ptr_, nullptr)) ptr->Release();
  }
  // The out-parameter slot of a call that returns a new reference; releases the old one first.
  T** put() {
    reset();
    return &ptr_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  T* detach() { return std::exchange(ptr_, nullptr); }

  // QueryInterface for U; the result holds nothing when the call fails.
  template <class U>
  HRESULT as(ComPtr<U>& out) const {
    if (ptr_ == nullptr) return E_POINTER;
    return ptr_->QueryInterface(__uuidof(U), out.put_void());
  }

 private:
  T* ptr_ = nullptr;
};

}  // namespace nesk::core
