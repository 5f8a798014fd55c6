#pragma once

#include <cstdint>

namespace nesk::studio::panel {

// The settings sections, numbered in the order of the settings index.
enum class SettingsSection : std::uint8_t { Capture = 0, Files = 1, Appearance = 2, Application = 3 };

// The page on view: Home, the settings index, or one section.
struct PanelPage {
  enum class Kind : std::uint8_t { Home, SettingsIndex, Section };
  Kind kind = Kind::Home;
  SettingsSection section = SettingsSection::Capture;  // for Section only

  static PanelPage home() { return {Kind::Home, SettingsSection::Capture}; }
  static PanelPage settings_index() { return {Kind::SettingsIndex, SettingsSection::Capture}; }
  static PanelPage of(SettingsSection s) { return {Kind::Section, s}; }

  bool is_section(SettingsSection s) const { return kind == Kind::Section && section == s; }
  bool operator==(const PanelPage& other) const {
    return kind == other.kind && (kind != Kind::Section || section == other.section);
  }
};

// The number that identifies what is on view (the fade restarts when it changes): Home 0, the
// index 1, the sections 2 to 5, the folder picker 6.
std::uint64_t page_key(const PanelPage& page, bool folder_picker_open);

}  // namespace nesk::studio::panel
