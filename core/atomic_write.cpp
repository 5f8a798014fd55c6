#include "core/atomic_write.h"

#include <windows.h>

#include <string>

#include "core/file_system.h"

namespace nesk::core {

std::atomic<std::uint64_t>& temp_file_counter() {
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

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

Status write_atomic(const std::filesystem::path& target, std::string_view bytes) {
  const std::filesystem::path folder = target.parent_path();
  if (folder.empty() || !target.has_filename()) return Error{"Missing parent folder", {}};
  if (Status made = create_folders(folder); !made) return made;

  Result<TempFile> created = create_temp_file(folder);
  if (!created) return created.error();
  TempFile temp = std::move(created).value();

  Status written;
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0 && written) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(temp.handle, data, chunk, &done, nullptr)) {
      written = last_os_error();
    } else {
      data += done;
      left -= done;
    }
  }
  if (written && !FlushFileBuffers(temp.handle)) written = last_os_error();
  CloseHandle(temp.handle);
  if (!written) {
    DeleteFileW(temp.path.c_str());
    return written;
  }
  if (!MoveFileExW(temp.path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Error error = last_os_error();
    DeleteFileW(temp.path.c_str());
    return error;
  }
  return {};
}

}  // namespace nesk::core
