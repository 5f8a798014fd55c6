#pragma once

#include <windows.h>

#include <filesystem>

namespace nesk::testing {

// A handle to the process with this id, but only while it runs a program from `folder`. Ids
// are reused quickly (under Wine within moments), so an id read from a log or taken from a
// window may already name another program; a handle, once held, keeps naming the same one.
// Null when no such process runs. The caller closes the handle.
HANDLE open_process_in(DWORD pid, const std::filesystem::path& folder);

}  // namespace nesk::testing
