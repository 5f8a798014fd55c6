/*
 * Turns starting the resident at login on or off by writing or deleting a per-user Run registry
 * value. Its text is the quoted resident path followed by " --background". run_at_login_enabled
 * reads back only whether a non-empty plain string value is there.
 */
#include "core/run_at_login.h"

#include <windows.h>

#include "core/file_system.h"

namespace nesk::core {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValueName = L"tavrin.nesk";

}  // namespace

std::filesystem::path resident_exe_path() {
  const std::filesystem::path folder = executable_folder();
  std::filesystem::path preferred = folder / L"tavrin.nesk.exe";
  // Only the preferred name is checked for existence. "nesk.exe" is returned unchecked.
  if (path_exists(preferred)) return preferred;
  return folder / L"nesk.exe";
}

std::wstring run_at_login_command(const std::filesystem::path& resident) {
  // The quotes keep a path that contains spaces as one argument.
  return L"\"" + resident.native() + L"\" --background";
}

Status set_run_at_login(bool enable) {
  LSTATUS code;
  if (enable) {
    const std::wstring data = run_at_login_command(resident_exe_path());
    // REG_SZ sizes are in bytes and include the terminating null, so 20 characters give 42 bytes.
    const DWORD size = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    code = RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName, REG_SZ, data.c_str(), size);
  } else {
    code = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName);
    if (code == ERROR_FILE_NOT_FOUND) code = ERROR_SUCCESS;
  }
  if (code != ERROR_SUCCESS) return os_error(static_cast<std::uint32_t>(code));
  return {};
}

bool run_at_login_enabled() {
  DWORD size = 0;
  // No expansion: a REG_EXPAND_SZ value is not what we write, so it counts as off.
  const LSTATUS code = RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr,
                                    nullptr, &size);
  // size counts bytes including the terminator, so an empty string reports 2 and only a string of
  // at least one character passes.
  return code == ERROR_SUCCESS && size > 2;
}

}  // namespace nesk::core
