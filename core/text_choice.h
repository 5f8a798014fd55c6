#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace nesk::core {

// Russian for Ru; for System, when the UI language's primary language is Russian; English otherwise.
bool ui_is_russian(const Settings& settings);
// The same decision for a given user UI language id.
bool language_is_russian(Language language, std::uint16_t ui_language);

// One of the two texts of a pair, unchanged.
std::string_view tr(const Settings& settings, std::string_view russian, std::string_view english);

// The same for whatever keeps the user's settings in `settings` (the editor, the panel), as a
// string of its own for the labels and messages built from it.
template <class Keeper>
  requires std::same_as<decltype(Keeper::settings), Settings>
std::string tr(const Keeper& keeper, std::string_view russian, std::string_view english) {
  return std::string(tr(keeper.settings, russian, english));
}

}  // namespace nesk::core
