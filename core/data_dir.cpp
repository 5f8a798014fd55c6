/*
 * Picks the state folder: "data" beside the executable when the portable flag exists, otherwise a
 * folder in local application data, or in the user's temp folder when that cannot be found.
 */
#include "core/data_dir.h"

#include <windows.h>

#include <knownfolders.h>

#include "core/file_system.h"

namespace nesk::core {
namespace {

// GetTempPath2W is missing from older systems (and from Wine): resolve it at run time.
std::filesystem::path user_temp_folder() {
  using GetTempPath2 = DWORD(WINAPI*)(DWORD, LPWSTR);
  // Looked up once per process; null when kernel32 lacks it, and then GetTempPathW is used.
  static const auto get_temp_path2 = reinterpret_cast<GetTempPath2>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W")));
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = get_temp_path2 ? get_temp_path2(MAX_PATH + 1, buffer) : GetTempPathW(MAX_PATH + 1, buffer);
  // 0 means the call failed and a length above MAX_PATH is the size it needed, so both give an
  // empty path.
  if (length == 0 || length > MAX_PATH) return {};
  return std::filesystem::path(std::wstring(buffer, length));
}

}  // namespace

std::filesystem::path data_dir_for(const std::filesystem::path& executable_folder) {
  if (path_exists(executable_folder / L"portable.flag")) return executable_folder / L"data";
  // value_or takes its argument already evaluated, so the temp folder is looked up even when the
  // known folder is found.
  const std::filesystem::path base = known_folder(FOLDERID_LocalAppData).value_or(user_temp_folder());
  return base / L"tavrin.nesk";
}

std::filesystem::path data_dir() { return data_dir_for(executable_folder()); }

}  // namespace nesk::core
