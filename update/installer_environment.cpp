/*
 * Builds the environment block handed to the installer: the caller's entries minus any
 * NESK_UPDATE_* ones, plus the folder and process id variables, sorted by name and joined with
 * NULs.
 */
#include "update/installer_environment.h"

#include <windows.h>

#include <algorithm>

namespace nesk::update {
namespace {

// The name of "NAME=value"; entries such as "=C:=C:\x" keep their leading "=" in the name.
std::wstring_view name_of(std::wstring_view entry) {
  // The search starts at index 1, so "=C:=C:\x" yields "=C:"; an entry with no later "=" is its
  // own name.
  const std::size_t equals = entry.find(L'=', 1);
  return entry.substr(0, equals);
}

bool less_by_name(const std::wstring& a, const std::wstring& b) {
  const std::wstring_view x = name_of(a), y = name_of(b);
  return CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(), static_cast<int>(y.size()), TRUE) ==
         CSTR_LESS_THAN;
}

bool is_update_variable(std::wstring_view entry) {
  // Only the first prefix.size() characters are compared, ignoring case, so "nesk_update_x=1" is
  // dropped as well.
  constexpr std::wstring_view prefix = L"NESK_UPDATE_";
  return entry.size() >= prefix.size() &&
         CompareStringOrdinal(entry.data(), static_cast<int>(prefix.size()), prefix.data(),
                              static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring installer_environment(const std::vector<std::wstring>& current, std::wstring_view application_folder,
                                   unsigned long resident_pid) {
  std::vector<std::wstring> entries;
  for (const std::wstring& entry : current)
    if (!entry.empty() && !is_update_variable(entry)) entries.push_back(entry);
  entries.push_back(std::wstring(UPDATE_DIR_VARIABLE) + L"=" + std::wstring(application_folder));
  entries.push_back(std::wstring(UPDATE_PID_VARIABLE) + L"=" + std::to_wstring(resident_pid));
  // stable_sort keeps entries whose names differ only in letter case in their original order.
  std::stable_sort(entries.begin(), entries.end(), less_by_name);
  std::wstring block;
  for (const std::wstring& entry : entries) {
    block += entry;
    block += L'\0';
  }
  // Each entry already ends in NUL; this extra one marks the end of the block, giving the double
  // NUL.
  block += L'\0';
  return block;
}

std::vector<std::wstring> current_environment() {
  std::vector<std::wstring> entries;
  wchar_t* block = GetEnvironmentStringsW();
  if (!block) return entries;
  for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) entries.emplace_back(entry);
  FreeEnvironmentStringsW(block);
  return entries;
}

}  // namespace nesk::update
