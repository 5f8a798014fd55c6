/*
 * Reads and writes "settings.json". parse_settings decodes the text with readable_json_text and
 * starts from the defaults with glass_blur cleared. It then runs nlohmann's strict SAX parser with
 * a SettingsReader, which writes each recognised value straight into the Settings and rejects
 * anything out of form. The result counts only if the reader saw the root object close.
 * format_settings writes the same keys back in a fixed order through ordered_json. load_settings
 * falls back to the defaults and normalises, and save_settings writes the text atomically.
 */
#include "core/settings_file.h"

#include <array>
#include <bitset>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/atomic_write.h"
#include "core/data_dir.h"
#include "core/file_system.h"
#include "core/json_text.h"
#include "core/unicode.h"

namespace nesk::core {
namespace {

using nlohmann::json;

// The enumerators must stay in the same order as kKeyNames, because key() casts a name's index to
// Key. Count sizes the name array and the seen_ bitset.
enum class Key {
  AutoUpdates, Language, Theme, Accent, WindowsAccent, Glass, GlassBlur, GlassShade, Motion,
  Hotkey, Copy, Autosave, Folder, Format, Quality, Cursor, Count
};

constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "auto_updates", "language", "theme", "accent", "windows_accent", "glass", "glass_blur", "glass_shade",
    "motion", "hotkey", "copy", "autosave", "folder", "format", "quality", "cursor"};

// A name's position in each array is the enum's numeric value, and this mapping is used for both
// reading and writing.
constexpr std::array<const char*, 3> kLanguageNames = {"System", "Ru", "En"};
constexpr std::array<const char*, 3> kThemeNames = {"System", "Light", "Dark"};
constexpr std::array<const char*, 3> kCopyNames = {"OnDone", "Immediate", "Manual"};
constexpr std::array<const char*, 2> kFormatNames = {"Png", "Jpeg"};

template <size_t N>
std::optional<std::uint8_t> enum_index(const std::array<const char*, N>& names, const std::string& text) {
  for (size_t i = 0; i < N; ++i) {
    if (text == names[i]) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

template <size_t N>
const char* enum_name(const std::array<const char*, N>& names, std::uint8_t value) {
  // An out-of-range value is written as the first name.
  return names[value < N ? value : 0];
}

// Reads the settings object event by event, so that the rules of the file hold exactly:
// integers only as non-negative literals, duplicate known keys invalid, unknown subtrees skipped.
// Any handler that returns false ends the parse as invalid.
class SettingsReader final : public json::json_sax_t {
 public:
  // The reader holds a reference, so the Settings must outlive it.
  explicit SettingsReader(Settings& settings) : settings_(settings) {}

  bool finished() const { return finished_; }

  // null is accepted only for glass_blur, where it clears the value. This matches what
  // format_settings writes for an absent blur.
  bool null() override {
    if (skip_scalar()) return true;
    if (expect_ != Expect::Field || field_ != Key::GlassBlur) return false;
    settings_.glass_blur.reset();
    return value_done();
  }

  // A boolean in any other field, such as "glass": true, makes the file invalid.
  bool boolean(bool value) override {
    if (skip_scalar()) return true;
    if (expect_ != Expect::Field) return false;
    switch (field_) {
      case Key::AutoUpdates: settings_.auto_updates = value; break;
      case Key::WindowsAccent: settings_.windows_accent = value; break;
      case Key::Autosave: settings_.autosave = value; break;
      case Key::Cursor: settings_.cursor = value; break;
      default: return false;
    }
    return value_done();
  }

  bool number_unsigned(number_unsigned_t value) override {
    if (skip_scalar()) return true;
    // Hotkey numbers must fit 32 bits. After either member the reader goes back to waiting for the
    // next hotkey member name.
    if (expect_ == Expect::HotkeyMods || expect_ == Expect::HotkeyKey) {
      if (value > std::numeric_limits<std::uint32_t>::max()) return false;
      (expect_ == Expect::HotkeyMods ? settings_.hotkey.mods : settings_.hotkey.key) = static_cast<std::uint32_t>(value);
      expect_ = Expect::HotkeyKeyName;
      return true;
    }
    if (expect_ != Expect::Field) return false;
    if (field_ == Key::Accent) {
      if (value > std::numeric_limits<std::uint32_t>::max()) return false;
      settings_.accent = static_cast<std::uint32_t>(value);
      return value_done();
    }
    // Example: "quality": 300 rejects the whole file rather than being clamped. Values up to 255
    // are kept here and brought into range later by normalise_settings.
    if (value > 255) return false;
    const auto byte = static_cast<std::uint8_t>(value);
    switch (field_) {
      case Key::Glass: settings_.glass = byte; break;
      case Key::GlassBlur: settings_.glass_blur = byte; break;
      case Key::GlassShade: settings_.glass_shade = byte; break;
      case Key::Motion: settings_.motion = byte; break;
      case Key::Quality: settings_.quality = byte; break;
      default: return false;
    }
    return value_done();
  }

  // Negative numbers, fractions and exponents are never valid values here.
  bool number_integer(number_integer_t) override { return skip_scalar(); }
  // nlohmann reports non-negative integer literals through number_unsigned, so only negatives
  // reach number_integer. Any float, even 1.0, fails outside a skipped value.
  bool number_float(number_float_t, const string_t&) override { return skip_scalar(); }
  bool binary(binary_t&) override { return false; }

  bool string(string_t& value) override {
    if (skip_scalar()) return true;
    if (expect_ != Expect::Field) return false;
    std::optional<std::uint8_t> index;
    switch (field_) {
      case Key::Language:
        // An unknown name such as "Fr" leaves index empty and fails the parse.
        if ((index = enum_index(kLanguageNames, value))) settings_.language = static_cast<Language>(*index);
        break;
      case Key::Theme:
        if ((index = enum_index(kThemeNames, value))) settings_.theme = static_cast<Theme>(*index);
        break;
      case Key::Copy:
        if ((index = enum_index(kCopyNames, value))) settings_.copy = static_cast<CopyPolicy>(*index);
        break;
      case Key::Format:
        if ((index = enum_index(kFormatNames, value))) settings_.format = static_cast<ImageFormat>(*index);
        break;
      case Key::Folder:
        if (std::optional<std::filesystem::path> folder = stored_path_from_utf8(value)) {
          settings_.folder = std::move(*folder);
          // index is set only as a success marker for the folder.
          index = 0;
        }
        break;
      // A string in a field that takes no strings fails because index stays empty.
      default: break;
    }
    return index.has_value() && value_done();
  }

  bool start_object(std::size_t) override {
    if (skip_open()) return true;
    // The first object is the root. A nested object is accepted only as the hotkey's value, so a
    // root that is an array or a scalar fails.
    if (expect_ == Expect::Root) {
      expect_ = Expect::RootKey;
      return true;
    }
    if (expect_ == Expect::Field && field_ == Key::Hotkey) {
      expect_ = Expect::HotkeyKeyName;
      // This resets for each hotkey object. A repeated member inside one object is rejected in
      // key().
      hotkey_seen_ = {};
      return true;
    }
    return false;
  }

  bool key(string_t& name) override {
    if (skip_depth_ > 0) return true;
    if (expect_ == Expect::RootKey) {
      for (size_t i = 0; i < kKeyNames.size(); ++i) {
        if (name != kKeyNames[i]) continue;
        // A repeated known key is invalid, while repeated unknown keys are simply skipped again.
        if (seen_[i]) return false;
        seen_[i] = true;
        field_ = static_cast<Key>(i);
        expect_ = Expect::Field;
        return true;
      }
      // After an unknown key, the following value is swallowed however deeply it nests.
      expect_ = Expect::Skip;
      return true;
    }
    if (expect_ == Expect::HotkeyKeyName) {
      const int which = name == "mods" ? 0 : name == "key" ? 1 : -1;
      if (which < 0) {
        expect_ = Expect::SkipInHotkey;
        return true;
      }
      if (hotkey_seen_[which]) return false;
      hotkey_seen_[which] = true;
      expect_ = which == 0 ? Expect::HotkeyMods : Expect::HotkeyKey;
      return true;
    }
    return false;
  }

  bool end_object() override {
    if (skip_close()) return true;
    if (expect_ == Expect::HotkeyKeyName) {
      // A hotkey object must hold both "mods" and "key".
      if (!hotkey_seen_.all()) return false;
      expect_ = Expect::RootKey;
      return true;
    }
    if (expect_ == Expect::RootKey) {
      // finished_ is set only when the root closes. Strict mode makes sax_parse also reject
      // anything after it.
      expect_ = Expect::Done;
      finished_ = true;
      return true;
    }
    return false;
  }

  // Arrays are legal only inside skipped values.
  bool start_array(std::size_t) override { return skip_open(); }
  bool end_array() override { return skip_close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Expect { Root, RootKey, Field, Skip, HotkeyKeyName, HotkeyMods, HotkeyKey, SkipInHotkey, Done };

  bool value_done() {
    expect_ = Expect::RootKey;
    return true;
  }

  bool skipping_value() const { return expect_ == Expect::Skip || expect_ == Expect::SkipInHotkey; }

  // Skipping returns to the root keys or to the hotkey members, depending on where it started.
  void end_skip() { expect_ = expect_ == Expect::Skip ? Expect::RootKey : Expect::HotkeyKeyName; }

  // A scalar inside a skipped subtree, or the skipped value itself: true when consumed.
  bool skip_scalar() {
    if (skip_depth_ > 0) return true;
    if (!skipping_value()) return false;
    end_skip();
    return true;
  }

  // skip_depth_ counts the open containers of a skipped value. For "x": {"a":[1]} it goes 1, 2, 1,
  // 0, and at 0 end_skip runs.
  bool skip_open() {
    if (skip_depth_ > 0 || skipping_value()) {
      ++skip_depth_;
      return true;
    }
    return false;
  }

  bool skip_close() {
    if (skip_depth_ == 0) return false;
    if (--skip_depth_ == 0) end_skip();
    return true;
  }

  Settings& settings_;
  Expect expect_ = Expect::Root;
  // Count means that no field has been read yet.
  Key field_ = Key::Count;
  std::bitset<static_cast<size_t>(Key::Count)> seen_;
  std::bitset<2> hotkey_seen_;
  size_t skip_depth_ = 0;
  bool finished_ = false;
};

std::filesystem::path settings_path(const std::filesystem::path& folder) { return folder / L"settings.json"; }

}  // namespace

std::optional<Settings> parse_settings(std::string_view bytes, const Settings& defaults) {
  const std::optional<std::string> text = readable_json_text(bytes);
  if (!text) return std::nullopt;
  Settings settings = defaults;
  // Clearing the defaults' blur lets a missing key be told apart from a stored number.
  settings.glass_blur.reset();  // a missing key means: follow glass
  SettingsReader reader(settings);
  const bool parsed = json::sax_parse(*text, &reader, json::input_format_t::json, /*strict=*/true);
  // Both checks are needed, because a handler that returns false makes sax_parse return false.
  if (!parsed || !reader.finished()) return std::nullopt;
  return settings;
}

Result<std::string> format_settings(const Settings& s) {
  std::optional<std::string> folder = path_to_utf8(s.folder);
  if (!folder) return Error{"path contains invalid UTF-8 characters", {}};

  // The library's pretty printer gives exactly the file's layout: two-space indent, ": ",
  // one member a line, no line break after the closing brace.
  nlohmann::ordered_json text;
  text["auto_updates"] = s.auto_updates;
  text["language"] = enum_name(kLanguageNames, static_cast<std::uint8_t>(s.language));
  text["theme"] = enum_name(kThemeNames, static_cast<std::uint8_t>(s.theme));
  text["accent"] = s.accent;
  text["windows_accent"] = s.windows_accent;
  text["glass"] = s.glass;
  // An absent blur is written as null, which parse_settings reads back as absent.
  text["glass_blur"] = s.glass_blur ? nlohmann::ordered_json(*s.glass_blur) : nlohmann::ordered_json(nullptr);
  text["glass_shade"] = s.glass_shade;
  text["motion"] = s.motion;
  text["hotkey"]["mods"] = s.hotkey.mods;
  text["hotkey"]["key"] = s.hotkey.key;
  text["copy"] = enum_name(kCopyNames, static_cast<std::uint8_t>(s.copy));
  text["autosave"] = s.autosave;
  text["folder"] = *folder;
  text["format"] = enum_name(kFormatNames, static_cast<std::uint8_t>(s.format));
  text["quality"] = s.quality;
  text["cursor"] = s.cursor;
  return text.dump(2);
}

Settings load_settings(const std::filesystem::path& folder) {
  const Settings defaults = default_settings();
  Result<std::string> bytes = read_file(settings_path(folder));
  if (!bytes) return defaults;
  // Any invalid text yields the full defaults, never a partly read record.
  Settings settings = parse_settings(bytes.value(), defaults).value_or(defaults);
  normalise_settings(settings);
  return settings;
}

Settings load_settings() { return load_settings(data_dir()); }

Status save_settings(const Settings& settings, const std::filesystem::path& folder) {
  Result<std::string> text = format_settings(settings);
  if (!text) return text.error();
  return write_atomic(settings_path(folder), text.value());
}

Status save_settings(const Settings& settings) { return save_settings(settings, data_dir()); }

}  // namespace nesk::core
