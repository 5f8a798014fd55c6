/*
 * Wraps Win32 file and folder calls so that failures return the Windows error code through Status
 * or Result. Reading goes through a handle that closes itself on every return path, folder
 * creation recurses from the top down, and the executable's path grows its buffer until the full
 * name fits.
 */
#include "core/file_system.h"

#include <shlobj.h>

namespace nesk::core {
namespace {

// Closes the handle on scope exit unless opening failed.
struct FileHandle {
  HANDLE handle;
  ~FileHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

}  // namespace

Result<std::string> read_file(const std::filesystem::path& path) {
  // Sharing read, write and delete lets other processes keep the file open, or even remove it,
  // while it is read.
  FileHandle file{CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE) return last_os_error();
  std::string bytes;
  char chunk[64 * 1024];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.handle, chunk, sizeof chunk, &read, nullptr)) return last_os_error();
    // A successful read of zero bytes marks the end of the file.
    if (read == 0) break;
    bytes.append(chunk, read);
  }
  return bytes;
}

bool path_exists(const std::filesystem::path& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Status create_folders(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  const std::filesystem::path parent = folder.parent_path();
  // The root's parent is the root itself, which stops the recursion there.
  if (!parent.empty() && parent != folder) {
    Status made = create_folders(parent);
    if (!made) return made;
  }
  if (!CreateDirectoryW(folder.c_str(), nullptr)) {
    const DWORD code = GetLastError();
    // Another writer may have made it meanwhile; a file of that name is still an error.
    const DWORD now = GetFileAttributesW(folder.c_str());
    if (code == ERROR_ALREADY_EXISTS && now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return os_error(code);
  }
  return {};
}

Result<std::filesystem::path> executable_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return last_os_error();
    // A length equal to the buffer size means the name was cut short; starting from 260, the
    // buffer doubles up to 33280 before the error.
    if (length < path.size()) return std::filesystem::path(path.substr(0, length));
    if (path.size() >= 32768) return os_error(ERROR_INSUFFICIENT_BUFFER);
    path.resize(path.size() * 2);
  }
}

std::filesystem::path executable_folder() {
  const Result<std::filesystem::path> executable = executable_path();
  const std::filesystem::path parent = executable ? executable.value().parent_path() : std::filesystem::path();
  return parent.empty() ? std::filesystem::path(L".") : parent;
}

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
  wchar_t* buffer = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &buffer);
  std::optional<std::filesystem::path> folder;
  if (SUCCEEDED(result) && buffer != nullptr) folder = std::filesystem::path(buffer);
  // Freed on every path; freeing a null pointer does nothing.
  CoTaskMemFree(buffer);
  return folder;
}

}  // namespace nesk::core
