/*
 * Opens the process by id, then keeps the handle only if its image name reads, a zero wait shows
 * it still running and the image's parent folder is equivalent to `folder`; otherwise it closes
 * the handle. Id 0 is refused outright.
 */
#include "support/process_in_folder.h"

#include <string>
#include <system_error>

namespace nesk::testing {

HANDLE open_process_in(DWORD pid, const std::filesystem::path& folder) {
  if (pid == 0) return nullptr;
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return nullptr;
  std::wstring image(MAX_PATH * 4, L'\0');
  DWORD size = static_cast<DWORD>(image.size());
  std::error_code error;
  const bool ours = QueryFullProcessImageNameW(process, 0, image.data(), &size) &&
                    WaitForSingleObject(process, 0) == WAIT_TIMEOUT &&
                    std::filesystem::equivalent(std::filesystem::path(image.substr(0, size)).parent_path(), folder, error);
  if (ours) return process;
  CloseHandle(process);
  return nullptr;
}

}  // namespace nesk::testing
