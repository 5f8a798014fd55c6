#pragma once

#include <cstdint>
#include <string>

namespace nesk::core {

// A shortcut as the user reads it: "Print Screen", "Ctrl+Shift+A", "Alt+VK 1B".
std::string hotkey_label(std::uint32_t mods, std::uint32_t key);

}  // namespace nesk::core
