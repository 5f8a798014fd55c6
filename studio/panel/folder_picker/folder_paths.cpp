/*
 * Path helpers for the folder picker: finding a parent, checking typed text for an absolute form,
 * choosing the folder to open at, naming drive roots and testing that a folder exists.
 */
#include "studio/panel/folder_picker/folder_paths.h"

#include <windows.h>

namespace nesk::studio::panel {
namespace {

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool is_separator_char(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::optional<std::filesystem::path> parent_folder(const std::filesystem::path& path) {
  std::wstring text = path.native();
  const std::size_t root = path.root_path().native().size();
  while (text.size() > root && is_separator(text.back())) text.pop_back();
  const std::filesystem::path trimmed(text);
  // "C:\" keeps its full text and has no relative part, so a root has no parent.
  if (!trimmed.has_relative_path()) return std::nullopt;
  std::filesystem::path parent = trimmed.parent_path();
  // A single relative name such as "docs" has an empty parent, which counts as none.
  if (parent.empty()) return std::nullopt;
  return parent;
}

bool is_absolute_folder_text(std::string_view text) {
  if (text.size() >= 2 && is_separator_char(text[0]) && is_separator_char(text[1])) return true;
  const bool letter = text.size() >= 3 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
  return letter && text[1] == ':' && is_separator_char(text[2]);
}

std::filesystem::path start_folder(const std::filesystem::path& setting,
                                   const std::function<bool(const std::filesystem::path&)>& is_folder) {
  std::filesystem::path candidate = setting;
  while (!candidate.empty()) {
    if (is_folder(candidate)) return candidate;
    std::filesystem::path parent = candidate.parent_path();
    // A root is its own parent, so the climb stops there; a relative path ends instead when its
    // parent is empty.
    if (parent == candidate) break;
    candidate = std::move(parent);
  }
  return L"C:\\";
}

std::string drive_root(int index) { return std::string(1, static_cast<char>('A' + index)) + ":\\"; }

bool is_existing_folder(const std::filesystem::path& path) {
  if (path.empty()) return false;
  // Opening the folder itself follows links, so a link counts by what it points to.
  const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(handle, &info) != FALSE;
  CloseHandle(handle);
  return ok && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace nesk::studio::panel
