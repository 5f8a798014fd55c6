#pragma once

#include <windows.h>

#include <string>

#include "core/error.h"

namespace nesk::ui::win32 {

// The error of a failed system call: `what` failed, for the system's reason.
core::Error hresult_error(const std::string& what, HRESULT result);

}  // namespace nesk::ui::win32
