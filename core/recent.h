#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "core/error.h"

namespace nesk::core {

inline constexpr std::size_t RECENT_LIMIT = 10;

// The saved screenshots of "recent.json" that still exist, newest first, at most RECENT_LIMIT.
// Never fails: a missing or damaged file gives an empty list.
std::vector<std::filesystem::path> load_recent();
std::vector<std::filesystem::path> load_recent(const std::filesystem::path& data_folder);

// Puts the path at the head of the list, without repeating it, and rewrites the file.
Status add_recent(const std::filesystem::path& path);
Status add_recent(const std::filesystem::path& path, const std::filesystem::path& data_folder);

// Whether two paths name the same place by their components: "\" and "/" both separate, empty
// and "." components are ignored, the drive letter ignores case, every other name is compared exactly.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace nesk::core
