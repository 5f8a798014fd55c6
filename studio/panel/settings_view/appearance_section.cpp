/*
 * Builds the Appearance section of the settings: one group with the theme segmented row and the
 * accent choices, and one group of four sliders for the glass and motion. Each choice sends its
 * packed change through act, which runs change_setting on the panel; the sliders go through
 * slider_row with their SliderKind.
 */
#include <array>
#include <cstdio>

#include "studio/design/buttons.h"
#include "studio/design/interaction_styles.h"
#include "studio/design/swatch.h"
#include "studio/design/windows_accent/windows_accent.h"
#include "studio/panel/settings_view/rows.h"
#include "studio/panel/settings_view/section_content.h"
#include "studio/panel/settings_view/slider_row.h"

namespace nesk::studio::panel {
namespace {

// Fixed 0xRRGGBB accent presets; each one is compared with settings.accent to mark its swatch as
// selected and is sent through accent_change when clicked.
constexpr std::array<std::uint32_t, 6> ACCENT_SWATCHES = {0x69B9F5, 0x78BFAD, 0xA599E3, 0xF1A984, 0xCA8CAC, 0xA0AAB5};

// Six lower-case hex digits, zero-padded: 0x69B9F5 gives "69b9f5"; the buffer fits the six digits
// and the terminator.
std::string hex6(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

ui::Element accent_choices(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  const core::Settings& s = panel.settings;
  const auto* windows = cx.globals().get<design::WindowsAccentColour>();
  // The dot previews the Windows accent whenever the global observer holds one, else the stored
  // accent.
  const std::uint32_t dot = windows && windows->accent ? *windows->accent : s.accent;
  ui::Element windows_button =
      design::text_button(cx, "use-windows-accent", std::string(tr(panel, "Цвет Windows", "Windows color")), s.windows_accent,
                          panel.palette)
          .automation_id("accent-windows")
          .role(ui::Role::Radio)
          .selected(s.windows_accent)
          .on_click([act](const ui::ClickEvent&, ui::EventContext&) {
            // This change only sets windows_accent and leaves the stored accent as it is.
            act([](Panel& p) { change_setting(p, setting_change(ChangeKind::UseWindowsAccent)); });
          })
          .child(ui::div().margin(ui::Edges{0, 0, 0, 7}).size(10).rounded(9999).bg(ui::rgb(dot)));
  ui::Element row = ui::div().flex_row().flex_wrap().items_center().gap(6).child(std::move(windows_button));
  for (std::size_t i = 0; i < ACCENT_SWATCHES.size(); ++i) {
    const std::uint32_t colour = ACCENT_SWATCHES[i];
    // While the Windows accent is in use no swatch is selected, even when the stored accent equals
    // a preset; a stored accent matching no preset selects none either.
    const bool selected = !s.windows_accent && s.accent == colour;
    row = std::move(row).child(design::color_swatch({"accent", i}, colour, selected, 23, panel.palette.text)
                                   .automation_id("accent-" + hex6(colour))
                                   .selected(selected)
                                   .on_click([act, colour](const ui::ClickEvent&, ui::EventContext&) {
                                     // colour is captured by value, so each swatch sends its own
                                     // preset.
                                     act([colour](Panel& p) { change_setting(p, accent_change(colour)); });
                                   }));
  }
  return row;
}

}  // namespace

std::vector<ui::Element> appearance_section(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  const core::Settings& s = panel.settings;
  // Each option carries a prepacked change whose value byte is the theme's enum value, so the
  // segmented row only has to forward the code.
  const auto theme_option = [&](std::string_view ru, std::string_view en, core::Theme theme) {
    return SegmentOption{std::string(tr(panel, ru, en)), s.theme == theme,
                         setting_change(ChangeKind::Theme, static_cast<std::uint8_t>(theme))};
  };
  const std::vector<SegmentOption> themes = {theme_option("Система", "System", core::Theme::System),
                                             theme_option("Светлая", "Light", core::Theme::Light),
                                             theme_option("Тёмная", "Dark", core::Theme::Dark)};
  std::vector<ui::Element> content;
  content.push_back(
      settings_group(panel.palette)
          .child(settings_row(std::string(tr(panel, "Тема", "Theme")), segmented_row(cx, panel, "theme", themes, act)))
          .child(settings_row(std::string(tr(panel, "Акцент", "Accent")), accent_choices(cx, panel, act))));
  const auto slider = [&](std::string_view ru, std::string_view en, const char* id, SliderKind kind) {
    return slider_row(cx, panel, std::string(tr(panel, ru, en)), id, kind, act);
  };
  content.push_back(settings_group(panel.palette)
                        .child(slider("Оптическое стекло", "Optical glass", "glass", SliderKind::Glass))
                        .child(slider("Размытие стекла", "Glass blur", "glass-blur", SliderKind::GlassBlur))
                        .child(slider("Затемнение стекла", "Glass shading", "glass-shade", SliderKind::GlassShade))
                        .child(slider("Сила анимаций", "Spring motion", "motion", SliderKind::Motion)));
  return content;
}

}  // namespace nesk::studio::panel
