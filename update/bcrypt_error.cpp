#include "update/bcrypt_error.h"

#include <cstdio>

namespace nesk::update {

// The status is printed as eight hex digits, so a status of 1 reads 0x00000001.
core::Error bcrypt_error(const char* call, LONG status) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
  return core::Error{std::string(call) + " failed with status " + code, {}};
}

}  // namespace nesk::update
