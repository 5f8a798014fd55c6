/*
 * Writes a file by filling a new temporary file in the target's folder and moving it onto the
 * target with a single MoveFileExW call, so the target holds either its old content or the whole
 * new one. create_temp_file picks a name from the process id and a process-wide counter,
 * write_atomic drives the write, flush, close and move, and write_all repeats WriteFile until
 * every byte is taken.
 */
#include "core/atomic_write.h"

#include <windows.h>

#include <string>

#include "core/file_system.h"

namespace nesk::core {
namespace {

// An open temporary file in the target's folder.
struct TempFile {
  HANDLE handle;
  std::filesystem::path path;
};

// Loops until CREATE_NEW makes a new file: a name already taken, such as one left by an earlier
// process with the same id, only moves on to the next counter value, while any other error ends
// the search.
Result<TempFile> create_temp_file(const std::filesystem::path& folder) {
  const std::wstring pid = std::to_wstring(GetCurrentProcessId());
  for (;;) {
    const std::uint64_t n = temp_file_counter().fetch_add(1);
    std::filesystem::path path = folder / (L".nesk-" + pid + L"-" + std::to_wstring(n) + L".tmp");
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return TempFile{handle, std::move(path)};
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return os_error(code);
  }
}

}  // namespace

std::atomic<std::uint64_t>& temp_file_counter() {
  // A function-local static, set up on first use and shared by every call in the process.
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

Status write_all(void* file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so each call is capped at 1 GiB; 3.5 GiB goes out in four
    // calls.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data(), chunk, &done, nullptr)) return last_os_error();
    // A write that takes nothing would never end the loop.
    if (done == 0) return Error{"short write", {}};
    bytes.remove_prefix(done);
  }
  return {};
}

Status write_atomic(const std::filesystem::path& target, bool replace, const TempFileWriter& write, bool* name_taken) {
  if (name_taken != nullptr) *name_taken = false;
  const std::filesystem::path folder = target.parent_path();
  // A bare name such as "a.txt" has no parent folder and is refused before anything is created.
  if (folder.empty() || !target.has_filename()) return Error{"Missing parent folder", {}};
  if (Status made = create_folders(folder); !made) return made;
  Result<TempFile> created = create_temp_file(folder);
  if (!created) return created.error();
  const TempFile temp = std::move(created).value();

  Status written = write(temp.handle);
  // Flushed before the move, so the content is on disk before the target name can show it.
  if (written && !FlushFileBuffers(temp.handle)) written = last_os_error();
  CloseHandle(temp.handle);
  if (written) {
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move itself is on disk.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(temp.path.c_str(), target.c_str(), flags)) {
      const DWORD code = GetLastError();
      if (name_taken != nullptr) *name_taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
      written = os_error(code);
    }
  }
  // Any failure after the temporary file exists, whether in write, flush or move, deletes it.
  if (!written) DeleteFileW(temp.path.c_str());
  return written;
}

Status write_atomic(const std::filesystem::path& target, std::string_view bytes, bool replace) {
  return write_atomic(target, replace, [bytes](void* file) { return write_all(file, bytes); });
}

}  // namespace nesk::core
