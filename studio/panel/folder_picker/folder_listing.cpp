/*
 * Lists a folder's subfolders through a scriptable set of find-file calls. list_subfolders
 * enumerates folder\*, keeps the entries that are neither "." nor ".." and that pass
 * is_listed_folder, and tags each with its folder_sort_key. It returns the paths stably sorted by
 * that key. system_find_file builds the real Windows calls once, as a static shared by every
 * caller.
 */
#include "studio/panel/folder_picker/folder_listing.h"

#include <algorithm>
#include <string>
#include <utility>

#include "studio/panel/folder_picker/name_order.h"

namespace nesk::studio::panel {
namespace {

constexpr DWORD kNameSurrogateBit = 0x20000000;
// A failing step is skipped and the enumeration goes on; a handle that fails this many times in
// a row is given up, so that a broken enumeration cannot spin for ever.
constexpr int kFailedStepsInARow = 64;

bool is_dot_entry(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == L'\0') || (name[0] == L'.' && name[1] == L'.' && name[2] == L'\0');
}

struct Found {
  std::string key;
  std::filesystem::path path;
};

}  // namespace

const FindFileCalls& system_find_file() {
  static const FindFileCalls calls{
      [](const std::wstring& pattern, WIN32_FIND_DATAW& data) {
        return FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH);
      },
      [](HANDLE find, WIN32_FIND_DATAW& data) { return FindNextFileW(find, &data) != FALSE; },
      [](HANDLE find) { FindClose(find); },
      [] { return GetLastError(); },
  };
  return calls;
}

bool is_listed_folder(DWORD attributes, DWORD reparse_tag) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  // A reparse point without the name-surrogate bit in its tag is still listed as a real folder.
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 || (reparse_tag & kNameSurrogateBit) == 0;
}

Listing list_subfolders(const std::filesystem::path& folder, const FindFileCalls& calls) {
  if (folder.empty()) return core::os_error(ERROR_PATH_NOT_FOUND);
  WIN32_FIND_DATAW data{};
  const HANDLE find = calls.first((folder / L"*").native(), data);
  if (find == INVALID_HANDLE_VALUE) return core::os_error(calls.last_error());

  std::vector<Found> found;
  int failed_in_a_row = 0;
  bool have_entry = true;
  while (true) {
    // For a reparse point, the enumeration puts its tag in dwReserved0.
    if (have_entry && !is_dot_entry(data.cFileName) && is_listed_folder(data.dwFileAttributes, data.dwReserved0)) {
      // The key is computed once here, not in every comparison.
      found.push_back({folder_sort_key(data.cFileName), folder / data.cFileName});
    }
    if (calls.next(find, data)) {
      have_entry = true;
      failed_in_a_row = 0;
      continue;
    }
    // After a failed step, data is stale, so have_entry keeps it from being added again; any
    // success resets the count.
    if (calls.last_error() == ERROR_NO_MORE_FILES || ++failed_in_a_row >= kFailedStepsInARow) break;
    have_entry = false;
  }
  calls.close(find);

  // The sort is stable, so "Alpha" and "alpha", whose keys are equal, stay in the order the
  // enumeration gave them.
  std::ranges::stable_sort(found, {}, &Found::key);
  std::vector<std::filesystem::path> paths;
  paths.reserve(found.size());
  for (Found& f : found) paths.push_back(std::move(f.path));
  return paths;
}

}  // namespace nesk::studio::panel
