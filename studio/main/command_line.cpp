#include "studio/main/command_line.h"

#include <algorithm>

namespace nesk::studio {

StudioFlags parse_flags(std::span<const std::wstring_view> arguments) {
  const auto given = [&](std::wstring_view flag) { return std::ranges::find(arguments, flag) != arguments.end(); };
  // A flag counts when any argument matches it exactly, so its order and any repeats make no
  // difference.
  return StudioFlags{given(L"--capture"), given(L"--settings"), given(L"--hotkey-conflict")};
}

}  // namespace nesk::studio
