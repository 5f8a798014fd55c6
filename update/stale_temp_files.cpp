#include "update/stale_temp_files.h"

#include <windows.h>

#include <cwctype>
#include <optional>
#include <string_view>

namespace nesk::update {
namespace {

std::optional<DWORD> decimal(std::wstring_view digits) {
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  if (value > MAXDWORD) return std::nullopt;
  return static_cast<DWORD>(value);
}

// The writer's process id of ".nesk-{pid}-{n}.tmp", or none for any other name.
std::optional<DWORD> writer_of(std::wstring_view name) {
  constexpr std::wstring_view prefix = L".nesk-", suffix = L".tmp";
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
    return std::nullopt;
  name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const std::size_t dash = name.find(L'-');
  if (dash == std::wstring_view::npos || !decimal(name.substr(dash + 1))) return std::nullopt;
  return decimal(name.substr(0, dash));
}

// Running unless the system says plainly that it is not: a process we may not open is alive.
bool process_runs(DWORD pid) {
  if (pid == GetCurrentProcessId()) return true;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  // An ended process can still be opened while handles to it remain; its exit code tells.
  DWORD code = 0;
  const bool known = GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return !known || code == STILL_ACTIVE;
}

}  // namespace

void remove_stale_temp_files(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW((folder / L".nesk-*.tmp").c_str(), FindExInfoBasic, &entry,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const auto writer = writer_of(entry.cFileName);
    if (writer && !process_runs(*writer)) DeleteFileW((folder / entry.cFileName).c_str());
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

core::Status write_swept(const std::filesystem::path& target, bool replace, const core::TempFileWriter& write) {
  // A target without a folder fails in write_atomic, before anything is swept anywhere.
  if (target.has_parent_path() && target.has_filename()) remove_stale_temp_files(target.parent_path());
  return core::write_atomic(target, replace, write);
}

}  // namespace nesk::update
