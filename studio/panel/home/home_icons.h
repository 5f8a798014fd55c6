#pragma once

#include <string_view>

// The home page's icons: 24 × 24 documents stroked in the current colour.
namespace nesk::studio::panel::icons {

extern const std::string_view SLIDERS;
extern const std::string_view CROSS;
extern const std::string_view SCAN_FRAME;
extern const std::string_view ARROW_UP_RIGHT;
extern const std::string_view PICTURES;
extern const std::string_view OPEN_FOLDER;
extern const std::string_view POWER;

}  // namespace nesk::studio::panel::icons
