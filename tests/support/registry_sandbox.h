#pragma once

#include <windows.h>

#include <string>

namespace nesk::testing {

// Points this process's HKEY_CURRENT_USER at a fresh empty key for the sandbox's lifetime, so
// tests can write the Run and Personalize values without touching the user's registry.
class RegistrySandbox {
 public:
  RegistrySandbox();
  ~RegistrySandbox();
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

  bool active() const { return key_ != nullptr; }

 private:
  std::wstring name_;
  HKEY key_ = nullptr;
};

}  // namespace nesk::testing
