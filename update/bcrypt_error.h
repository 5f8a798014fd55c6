#pragma once

#include <windows.h>

#include "core/error.h"

namespace nesk::update {

// A failed BCrypt call's status as an error value.
core::Error bcrypt_error(const char* call, LONG status);

}  // namespace nesk::update
