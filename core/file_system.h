#pragma once

#include <windows.h>

#include <shtypes.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"

// Thin wrappers over the Win32 file calls, so that every failure carries the Windows error code.
namespace nesk::core {

Result<std::string> read_file(const std::filesystem::path& path);
// Whether any file system entry of that name exists (its attributes can be read).
bool path_exists(const std::filesystem::path& path);
// Creates the folder and every missing folder above it; an existing folder is fine.
Status create_folders(const std::filesystem::path& folder);
// The running executable's full path, or the system's error when it cannot be read.
Result<std::filesystem::path> executable_path();
// The running executable's folder, or "." when it has none.
std::filesystem::path executable_folder();
// A known folder such as FOLDERID_LocalAppData; absent when Windows gives none.
std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id);

}  // namespace nesk::core
