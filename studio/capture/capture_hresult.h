#pragma once

#include <windows.h>

#include "core/error.h"

namespace nesk::studio {

// The error of a failed system call: the system's text for its result code.
core::Error hresult_error(HRESULT result);

}  // namespace nesk::studio
