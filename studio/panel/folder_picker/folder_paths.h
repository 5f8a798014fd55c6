#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nesk::studio::panel {

// The folder above `path`: the path without its last component, a trailing separator ignored;
// none for a root such as "C:\" (or when nothing would be left).
std::optional<std::filesystem::path> parent_folder(const std::filesystem::path& path);

// Whether typed text names a folder from its root: a drive letter, a colon and a separator
// ("C:\"), or a UNC or device path that begins with two separators.
bool is_absolute_folder_text(std::string_view text);

// Where the picker opens for a `folder` setting: the setting when it is an existing folder,
// else its nearest existing ancestor, else "C:\".
std::filesystem::path start_folder(const std::filesystem::path& setting,
                                   const std::function<bool(const std::filesystem::path&)>& is_folder);

// The root of drive number `index` (0 is A): "C:\" for 2.
std::string drive_root(int index);

// Whether the path names an existing folder, links followed to their target.
bool is_existing_folder(const std::filesystem::path& path);

}  // namespace nesk::studio::panel
