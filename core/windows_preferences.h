#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/settings.h"

namespace nesk::core {

// A REG_DWORD value under HKEY_CURRENT_USER; absent on any error or another type.
std::optional<std::uint32_t> read_hkcu_dword(std::string_view subkey, std::string_view name);

// Light or dark: the theme setting, and for System the Windows app colour mode.
bool is_dark_theme(const Settings& settings);

}  // namespace nesk::core
