#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/error.h"

namespace nesk::studio::panel {

// The subfolders of one folder as full paths in display order, or the system error that kept
// the folder from being read.
using Listing = core::Result<std::vector<std::filesystem::path>>;

// The find-file enumeration, as calls a test can script (links cannot be made under every
// system the tests run on). `first` and `next` report failure the Windows way, with the code
// in `last_error`.
struct FindFileCalls {
  std::function<HANDLE(const std::wstring& pattern, WIN32_FIND_DATAW& data)> first;
  std::function<bool(HANDLE find, WIN32_FIND_DATAW& data)> next;
  std::function<void(HANDLE find)> close;
  std::function<DWORD()> last_error;
};

// FindFirstFileExW (basic information, large fetches), FindNextFileW, FindClose, GetLastError.
const FindFileCalls& system_find_file();

// Whether an entry the enumeration gave is a folder and not a link: the directory attribute,
// and not a reparse point whose tag is a name surrogate (symbolic links and junctions).
bool is_listed_folder(DWORD attributes, DWORD reparse_tag);

// Reads one folder: its subfolders (hidden and system ones too, links left out) joined to
// `folder`, sorted by folder_sort_key with ties in the order found. An empty path is not read
// (error 3, path not found); a relative one is read from the current folder. Entries whose step
// of the enumeration fails are skipped. Blocks: run it off the UI thread.
Listing list_subfolders(const std::filesystem::path& folder, const FindFileCalls& calls = system_find_file());

}  // namespace nesk::studio::panel
