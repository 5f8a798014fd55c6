/*
 * Packs a Windows.UI colour as 0xRRGGBB and reads the current accent through GetColorValue; for
 * example, R 0x00, G 0x78, B 0xD4 packs to 0x0078D4.
 */
#include "studio/design/windows_accent/accent_colour.h"

namespace nesk::studio::design {

std::uint32_t rgb_of(UiColor colour) {
  return static_cast<std::uint32_t>(colour.R) << 16 | static_cast<std::uint32_t>(colour.G) << 8 | colour.B;
}

std::optional<std::uint32_t> read_accent(IUISettings3& settings) {
  UiColor colour{};
  if (FAILED(settings.GetColorValue(UI_COLOR_TYPE_ACCENT, &colour))) return std::nullopt;
  return rgb_of(colour);
}

}  // namespace nesk::studio::design
