#pragma once

#include <cstdint>

#include "core/settings.h"
#include "ui/base/color.h"
#include "ui/view/globals.h"

namespace nesk::studio::design {

// The resolved look of a studio view: its colours, strength factors and flags. A plain value,
// copied freely and replaced whole when rebuilt.
struct Palette {
  ui::Hsla text;
  ui::Hsla text_muted;
  ui::Hsla background;
  ui::Hsla surface;
  ui::Hsla border;
  ui::Hsla accent;
  ui::Hsla accent_soft;
  ui::Hsla control;
  std::uint64_t view_id = 0;
  float glass = 0;
  float glass_blur = 0;
  float glass_shade = 0;
  float motion = 0;
  bool transparency = false;
  bool animations = false;
  bool dark = false;

  bool operator==(const Palette&) const = default;
};

// What the palette asks of Windows, behind an interface so that tests decide.
class WindowsLook {
 public:
  virtual ~WindowsLook() = default;
  virtual bool high_contrast() const = 0;
  virtual bool client_area_animation() const = 0;
  // Light or dark for these settings (the theme setting, or Windows' app colour mode).
  virtual bool dark(const core::Settings& settings) const = 0;
  // Whether Windows allows transparency effects.
  virtual bool transparency() const = 0;
};

// The system's preferences, read afresh at every call.
const WindowsLook& system_look();

// The look from the settings, Windows and the Windows accent colour in `globals` (a missing
// global counts as no Windows colour), for the view `view_id`.
Palette resolve_palette(const core::Settings& settings, const ui::Globals& globals, std::uint64_t view_id,
                        const WindowsLook& look = system_look());

// The palette for text and lines drawn on a glass capsule: light text on a heavily shaded light
// glass, otherwise the palette unchanged.
Palette surface_palette(const Palette& palette);

}  // namespace nesk::studio::design
