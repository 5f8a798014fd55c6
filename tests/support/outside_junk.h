#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace nesk::testing {

// Runs outside_messages.exe (`exe`) against `window`: junk parameters for each of `messages`,
// from a process that is not the window's. Its exit code (0: every send was answered), or none
// when it could not start or did not end in time; this thread's messages are pumped meanwhile.
std::optional<DWORD> send_junk_from_outside(const std::wstring& exe, HWND window, const std::vector<UINT>& messages,
                                            std::chrono::milliseconds limit);

}  // namespace nesk::testing
