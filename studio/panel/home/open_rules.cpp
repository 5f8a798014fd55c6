#include "studio/panel/home/open_rules.h"

#include <cwctype>
#include <optional>
#include <string>
#include <string_view>

namespace nesk::studio::panel {
namespace {

std::wstring lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

bool separator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The part after the root of a drive path ("C:\") or a share ("\\server"); nothing when the
// path is relative, drive-relative ("C:x", "\x") or in a device namespace ("\\.\", "\\?\").
std::optional<std::wstring_view> after_root(std::wstring_view name) {
  if (name.size() >= 3 && std::iswalpha(name[0]) && name[1] == L':' && separator(name[2])) return name.substr(3);
  if (name.size() >= 3 && separator(name[0]) && separator(name[1])) {
    const std::wstring_view rest = name.substr(2);
    if (rest.empty() || separator(rest[0]) || rest[0] == L'.' || rest[0] == L'?') return std::nullopt;
    return rest;
  }
  return std::nullopt;
}

// Absolute, and no colon past the root: "shot.exe:x.png" names a stream of a program.
bool plain_absolute(const std::filesystem::path& path) {
  const std::optional<std::wstring_view> rest = after_root(path.native());
  return rest && rest->find(L':') == std::wstring_view::npos;
}

}  // namespace

bool may_open_picture(const std::filesystem::path& path, PathKind kind) {
  if (kind != PathKind::File || !plain_absolute(path)) return false;
  const std::wstring extension = lower(path.extension().native());
  return extension == L".png" || extension == L".jpg";
}

bool folder_name_usable(const std::filesystem::path& folder) {
  return plain_absolute(folder);
}

}  // namespace nesk::studio::panel
