/*
 * Opens, commits and discards temporary files in a folder. open_temp_file_in makes the folder and
 * sweeps leftovers before opening a new file. commit_temp_file flushes, closes and renames the
 * file onto the target, and discard_temp_file closes and deletes it.
 */
#include "update/temp_file_commit.h"

#include <windows.h>

#include "core/file_system.h"
#include "update/stale_temp_files.h"

namespace nesk::update {

core::Result<core::TempFile> open_temp_file_in(const std::filesystem::path& folder) {
  if (core::Status made = core::create_folders(folder); !made) return made.error();
  remove_stale_temp_files(folder);
  return core::create_temp_file(folder);
}

core::Status commit_temp_file(core::TempFile& temp, const std::filesystem::path& target, bool replace) {
  if (!FlushFileBuffers(temp.handle)) {
    core::Error error = core::last_os_error();
    discard_temp_file(temp);
    return error;
  }
  CloseHandle(temp.handle);
  // The handle is marked invalid after closing, so a later discard_temp_file does not close it a
  // second time.
  temp.handle = INVALID_HANDLE_VALUE;
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!MoveFileExW(temp.path.c_str(), target.c_str(), flags)) {
    core::Error error = core::last_os_error();
    DeleteFileW(temp.path.c_str());
    return error;
  }
  return {};
}

void discard_temp_file(core::TempFile& temp) {
  if (temp.handle != INVALID_HANDLE_VALUE) CloseHandle(temp.handle);
  temp.handle = INVALID_HANDLE_VALUE;
  DeleteFileW(temp.path.c_str());
}

}  // namespace nesk::update
