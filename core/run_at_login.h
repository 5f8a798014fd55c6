#pragma once

#include <filesystem>
#include <string>

#include "core/error.h"

namespace nesk::core {

// The resident beside the running program: "tavrin.nesk.exe" when it exists, else "nesk.exe".
std::filesystem::path resident_exe_path();

// The Run value's text: the quoted resident path followed by " --background".
std::wstring run_at_login_command(const std::filesystem::path& resident);

// Writes or deletes HKCU\...\Run "tavrin.nesk"; deleting a value that is gone succeeds.
Status set_run_at_login(bool enable);

// Whether a non-empty REG_SZ Run value exists; any error reads as off.
bool run_at_login_enabled();

}  // namespace nesk::core
