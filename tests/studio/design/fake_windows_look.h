/*
 * Stands in for the Windows look, with four flags that a test sets directly.
 */
#pragma once

#include "studio/design/palette.h"

namespace nesk::studio::design {

// Windows preferences as a test sets them.
struct FakeWindowsLook final : WindowsLook {
  bool contrast = false;
  bool animation = true;
  bool dark_mode = false;
  bool transparent = true;

  bool high_contrast() const override { return contrast; }
  bool client_area_animation() const override { return animation; }
  bool dark(const core::Settings& settings) const override {
    // A System theme defers to the `dark_mode` flag; any other theme is dark only when it is Dark.
    return settings.theme == core::Theme::System ? dark_mode : settings.theme == core::Theme::Dark;
  }
  bool transparency() const override { return transparent; }
};

}  // namespace nesk::studio::design
