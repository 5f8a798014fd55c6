#pragma once

#include <filesystem>

namespace nesk::studio::panel {

// What a path names, as far as opening it is concerned.
enum class PathKind { Missing, File, Directory, Other };

// The recent list only knows that an entry exists, and the shell starts whatever it is given:
// a program, a shortcut or a script would run. Only pictures of the two formats we save are
// opened: absolute on a drive or a share, ".png" or ".jpg" in any case, no alternate stream, and a regular file.
bool may_open_picture(const std::filesystem::path& path, PathKind kind);

// A save folder must be named absolutely (a drive or a share, no stream): a relative one would
// depend on the working folder.
bool folder_name_usable(const std::filesystem::path& folder);

}  // namespace nesk::studio::panel
