/*
 * Builds a per-process key under HKCU\Software\nesk-tests and clears any leftover tree first. Any
 * failure leaves key_ null, so active() is false and the destructor does nothing.
 */
#include "support/registry_sandbox.h"

namespace nesk::testing {

RegistrySandbox::RegistrySandbox() {
  name_ = L"Software\\nesk-tests\\" + std::to_wstring(GetCurrentProcessId());
  RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
  if (RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr) !=
      ERROR_SUCCESS) {
    key_ = nullptr;
    return;
  }
  if (RegOverridePredefKey(HKEY_CURRENT_USER, key_) != ERROR_SUCCESS) {
    RegCloseKey(key_);
    key_ = nullptr;
  }
}

RegistrySandbox::~RegistrySandbox() {
  if (key_ == nullptr) return;
  // Undone first, so the delete below resolves name_ against the real HKCU.
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegCloseKey(key_);
  RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
}

}  // namespace nesk::testing
