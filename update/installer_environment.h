#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nesk::update {

inline constexpr std::wstring_view UPDATE_DIR_VARIABLE = L"NESK_UPDATE_DIR";
inline constexpr std::wstring_view UPDATE_PID_VARIABLE = L"NESK_UPDATE_PID";

// The installer's environment block: the given "NAME=value" entries without any NESK_UPDATE_*
// entry (in any letter case), plus the two update variables, sorted by name without regard to
// case as Windows expects, ending in two NULs. For CreateProcessW with CREATE_UNICODE_ENVIRONMENT.
std::wstring installer_environment(const std::vector<std::wstring>& current, std::wstring_view application_folder,
                                   unsigned long resident_pid);

// The calling process's environment as "NAME=value" entries; it is only read.
std::vector<std::wstring> current_environment();

}  // namespace nesk::update
