/*
 * Carries out the home page's system actions for one panel window on Win32. Paths are classified
 * by their file attributes, and folders are created through core. Targets open through the shell
 * with the window as owner, the resident is found and posted through core, and closing uses the
 * hooks passed in at start-up. A hook left null makes its call do nothing, or report false.
 */
#include "studio/panel/home/window_home_host.h"

#include <shellapi.h>

#include "core/file_system.h"
#include "core/resident_messages.h"

namespace nesk::studio::panel {

// Any failure to read attributes, whether the path is not found or access is denied, counts as
// Missing. Directory is tested before device, so a path with both flags counts as a Directory.
PathKind system_path_kind(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::Other;
  return PathKind::File;
}

WindowHomeHost::WindowHomeHost(HWND window, WindowClosing closing, ui::StatusLine& status)
    : window_(window), closing_(closing), status_(status) {}

PathKind WindowHomeHost::path_kind(const std::filesystem::path& path) { return system_path_kind(path); }

core::Status WindowHomeHost::create_folders(const std::filesystem::path& folder) { return core::create_folders(folder); }

bool WindowHomeHost::shell_open(const std::filesystem::path& target) {
  const HINSTANCE result = ShellExecuteW(window_, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success with a value greater than 32; a value of 32 or less is an error
  // code.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool WindowHomeHost::resident_running() { return core::find_resident() != nullptr; }

bool WindowHomeHost::post_to_resident(std::uint32_t message) { return core::post_to_resident(message); }

bool WindowHomeHost::notify_resident(std::uint32_t message) {
  // False without a call when start-up gave no hook.
  return closing_.notify_resident != nullptr && closing_.notify_resident(message, window_);
}

void WindowHomeHost::close_window() {
  if (closing_.close_window != nullptr) closing_.close_window(window_);
}

}  // namespace nesk::studio::panel
