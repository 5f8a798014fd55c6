#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace nesk::core {

enum class Language : std::uint8_t { System = 0, Ru = 1, En = 2 };
enum class Theme : std::uint8_t { System = 0, Light = 1, Dark = 2 };
enum class CopyPolicy : std::uint8_t { OnDone = 0, Immediate = 1, Manual = 2 };
enum class ImageFormat : std::uint8_t { Png = 0, Jpeg = 1 };

// A global shortcut: RegisterHotKey modifier bits (Alt 1, Ctrl 2, Shift 4, Win 8) and a virtual-key code.
struct Hotkey {
  std::uint32_t mods = 0;
  std::uint32_t key = 0x2C;  // Print Screen

  bool operator==(const Hotkey&) const = default;
};

// The user's configuration, fields in the key order of "settings.json".
struct Settings {
  bool auto_updates = true;
  Language language = Language::System;
  Theme theme = Theme::System;
  std::uint32_t accent = 0x69B9F5;  // 0x00RRGGBB
  bool windows_accent = false;
  std::uint8_t glass = 75;
  std::optional<std::uint8_t> glass_blur = 25;  // absent: follows glass
  std::uint8_t glass_shade = 0;
  std::uint8_t motion = 75;
  Hotkey hotkey;
  CopyPolicy copy = CopyPolicy::OnDone;
  bool autosave = false;
  std::filesystem::path folder;
  ImageFormat format = ImageFormat::Png;
  std::uint8_t quality = 90;
  bool cursor = false;

  bool operator==(const Settings&) const = default;
};

// "tavrin.nesk" in the user's Pictures folder; nothing is created.
std::filesystem::path default_save_folder();
Settings default_settings();

// Brings loaded values into range: quality 1..100, percentages at most 100, glass_blur present,
// accent without bits above 23.
void normalise_settings(Settings& settings);

// The blur strength (0..100) that the look uses.
std::uint8_t effective_glass_blur(const Settings& settings);

}  // namespace nesk::core
