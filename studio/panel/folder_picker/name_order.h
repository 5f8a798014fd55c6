#pragma once

#include <string>
#include <string_view>

namespace nesk::studio::panel {

// The key subfolders are shown in: the name as UTF-8 text (an unpaired surrogate becomes
// U+FFFD) under the full Unicode lower-case mapping. Keys compare as bytes, which is code-point
// order, so "Alpha" and "alpha" tie and keep the order they were found in.
std::string folder_sort_key(std::wstring_view name);

}  // namespace nesk::studio::panel
