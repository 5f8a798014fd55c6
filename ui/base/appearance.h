#pragma once

#include <cstdint>

namespace nesk::ui {

// Light or dark: the system's app colour mode, and the look a window resolves from it.
enum class Appearance : std::uint8_t { Light, Dark };

}  // namespace nesk::ui
