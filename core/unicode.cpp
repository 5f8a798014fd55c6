/*
 * Converts text between UTF-16 and UTF-8 using the Win32 code-page functions, and decodes UTF-8
 * into scalar values with its own decoder. It also handles paths stored as UTF-8. to_utf8 fails on
 * unpaired surrogates, while utf8_lossy and to_wide replace bad input instead of failing.
 */
#include "core/unicode.h"

#include <windows.h>

namespace nesk::core {
namespace {

std::optional<std::string> convert_to_utf8(std::wstring_view text, DWORD flags) {
  // An empty input returns early because the API reports zero-length input as a failure.
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  // The first call only measures the output size, and the second call fills a buffer of exactly
  // that size.
  const int size = WideCharToMultiByte(CP_UTF8, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, flags, text.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace

std::optional<std::string> to_utf8(std::wstring_view text) {
  // With this flag an unpaired surrogate makes the conversion fail. utf8_lossy passes 0 instead
  // and returns an empty string only if the conversion still fails.
  return convert_to_utf8(text, WC_ERR_INVALID_CHARS);
}

std::string utf8_lossy(std::wstring_view text) { return convert_to_utf8(text, 0).value_or(std::string()); }

std::wstring to_wide(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  // With flags 0, invalid bytes become U+FFFD rather than causing failure. A failure returns an
  // empty string.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring result(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), size);
  return result;
}

std::u32string to_scalars(std::string_view text) {
  std::u32string result;
  // At most one scalar comes from each byte, so this reservation is never too small.
  result.reserve(text.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
      length = 1, value = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2, value = lead & 0x1Fu, lowest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3, value = lead & 0x0Fu, lowest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4, value = lead & 0x07u, lowest = 0x10000;
    }
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      value = value << 6 | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not scalar values.
    if (valid && (value < lowest || (value >= 0xD800 && value < 0xE000) || value > 0x10FFFF)) valid = false;
    if (valid) {
      result.push_back(value);
      i += length;
    } else {
      result.push_back(U'\uFFFD');
      // A bad sequence consumes only its first byte, so each following stray byte is judged on its
      // own. Example: "\xE2\x82" at the end of the text gives two U+FFFD.
      ++i;
    }
  }
  return result;
}

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(to_wide(text)); }

std::optional<std::string> path_to_utf8(const std::filesystem::path& path) { return to_utf8(path.native()); }

std::optional<std::filesystem::path> stored_path_from_utf8(std::string_view text) {
  // A NUL inside the text makes it invalid as a path, so it is refused.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  return path_from_utf8(text);
}

}  // namespace nesk::core
