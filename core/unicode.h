#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nesk::core {

// UTF-16 to UTF-8; absent when the text holds an unpaired surrogate.
std::optional<std::string> to_utf8(std::wstring_view text);
// UTF-16 to UTF-8 for display, with U+FFFD in place of unpaired surrogates.
std::string utf8_lossy(std::wstring_view text);
// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::wstring to_wide(std::string_view text);
// UTF-8 to Unicode scalar values; each byte that starts no valid sequence becomes U+FFFD.
std::u32string to_scalars(std::string_view text);

// A path from UTF-8 text, and back (absent when the path is not valid Unicode).
std::filesystem::path path_from_utf8(std::string_view text);
std::optional<std::string> path_to_utf8(const std::filesystem::path& path);
// A path from UTF-8 text read from a file; absent when the text holds a NUL, where every Windows
// call would stop and act on the path in front of it.
std::optional<std::filesystem::path> stored_path_from_utf8(std::string_view text);

}  // namespace nesk::core
