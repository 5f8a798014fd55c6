#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

namespace nesk::testing {

// Runs `exe` with `arguments` as a process of its own and waits for it, pumping this thread's
// messages meanwhile. Its exit code, or none when it could not start or did not end in time;
// a process that overstays is ended by the handle this call holds.
std::optional<DWORD> run_outside(const std::wstring& exe, const std::wstring& arguments, std::chrono::milliseconds limit);

}  // namespace nesk::testing
