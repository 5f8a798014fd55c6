#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/uia_client.h"

namespace nesk::testing {

// One walk of `window`'s tree by uia_walk.exe (`exe`), a UI Automation client in a process of
// its own: on a loaded machine Wine's client can hang for good in a COM release of a provider
// proxy, and a hung process is ended by its handle, where a hung thread would stay. The reads,
// or none when the walk failed or did not end within `limit`.
std::optional<std::vector<UiaRead>> walk_from_outside(const std::wstring& exe, HWND window,
                                                      std::chrono::milliseconds limit);

// The reads as uia_walk.exe writes them: one line a node, fields apart by tabs.
std::wstring format_reads(const std::vector<UiaRead>& reads);
std::vector<UiaRead> parse_reads(const std::wstring& text);

}  // namespace nesk::testing
