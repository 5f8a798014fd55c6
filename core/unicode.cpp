#include "core/unicode.h"

#include <windows.h>

namespace nesk::core {
namespace {

std::optional<std::string> convert_to_utf8(std::wstring_view text, DWORD flags) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, flags, text.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace

std::optional<std::string> to_utf8(std::wstring_view text) {
  return convert_to_utf8(text, WC_ERR_INVALID_CHARS);
}

std::string utf8_lossy(std::wstring_view text) { return convert_to_utf8(text, 0).value_or(std::string()); }

std::wstring to_wide(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring result(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), size);
  return result;
}

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(to_wide(text)); }

std::optional<std::string> path_to_utf8(const std::filesystem::path& path) { return to_utf8(path.native()); }

}  // namespace nesk::core
