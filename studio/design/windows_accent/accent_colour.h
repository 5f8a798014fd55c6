#pragma once

#include <cstdint>
#include <optional>

#include "studio/design/windows_accent/ui_settings_abi.h"

namespace nesk::studio::design {

// 0xRRGGBB of a Windows.UI colour; its alpha is dropped.
std::uint32_t rgb_of(UiColor colour);

// The accent colour UISettings reports now, or nothing when the call fails.
std::optional<std::uint32_t> read_accent(IUISettings3& settings);

}  // namespace nesk::studio::design
