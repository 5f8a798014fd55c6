/*
 * Tests the preference helpers. language_is_russian and tr choose between two texts, hotkey_label
 * names a modifier set and key, is_dark_theme follows the settings or a registry value, and the
 * run-at-login value is written, read and deleted. The Registry fixture stops each of its tests
 * unless the registry sandbox reports itself active.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "core/file_system.h"
#include "core/hotkey_label.h"
#include "core/run_at_login.h"
#include "core/text_choice.h"
#include "core/windows_preferences.h"
#include "support/registry_sandbox.h"
#include "support/temp_folder.h"

namespace nesk::core {
namespace {

constexpr const wchar_t* kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t* kRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox.active()); }
  testing::RegistrySandbox sandbox;
};

// With Language::System, the choice follows the primary language in the low 10 bits of the UI
// language id. For example, 0x0819 & 0x3FF is 0x19, which counts as Russian, while Ukrainian gives
// 0x22. An unknown enum value gives English.
TEST(TextChoice, PicksRussianByLanguageSetting) {
  const struct {
    Language language;
    std::uint16_t ui_language;
    bool russian;
  } cases[] = {
      {Language::System, 0x0419, true},   // Russian (Russia)
      {Language::System, 0x0819, true},   // Russian (Moldova)
      {Language::System, 0x0422, false},  // Ukrainian
      {Language::System, 0x0409, false},  // English
      {Language::Ru, 0x0409, true},
      {Language::En, 0x0419, false},
      {static_cast<Language>(7), 0x0419, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(language_is_russian(c.language, c.ui_language), c.russian)
        << int(c.language) << " " << c.ui_language;
  }
  Settings settings;
  settings.language = Language::Ru;
  EXPECT_EQ(tr(settings, "Да", "Yes"), "Да");
  EXPECT_TRUE(ui_is_russian(settings));
  settings.language = Language::En;
  EXPECT_EQ(tr(settings, "Да", "Yes"), "Yes");
  settings.language = Language::System;
  EXPECT_EQ(ui_is_russian(settings), (GetUserDefaultUILanguage() & 0x3FF) == 0x19);
}

TEST(HotkeyLabel, NamesModifiersInFixedOrder) {
  const struct {
    std::uint32_t mods;
    std::uint32_t key;
    const char* label;
  } cases[] = {
      {0, 0x2C, "Print Screen"},  {6, 0x41, "Ctrl+Shift+A"},       {8, 0x7B, "Win+F12"},
      {1, 0x1B, "Alt+VK 1B"},     {2, 0x05, "Ctrl+VK 05"},         {0x4000, 0x2C, "Print Screen"},
      {0, 0x100, "VK 100"},       {15, 0x39, "Ctrl+Alt+Shift+Win+9"}, {0, 0x70, "F1"},
      {0, 0x87, "F24"},           {6, 0x34, "Ctrl+Shift+4"},       {0, 0x5A, "Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(hotkey_label(c.mods, c.key), c.label);
}

TEST_F(Registry, DarkThemeFollowsSettingAndWindows) {
  Settings settings;
  settings.theme = Theme::System;
  // With no AppsUseLightTheme value, System theme means light.
  EXPECT_FALSE(is_dark_theme(settings)) << "missing value means light";

  const DWORD zero = 0;
  // A DWORD of 0 under Personalize means apps use the dark theme.
  RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &zero, sizeof zero);
  EXPECT_TRUE(is_dark_theme(settings));
  // read_hkcu_dword takes narrow strings for the key and value names.
  EXPECT_EQ(read_hkcu_dword("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", "AppsUseLightTheme"),
            0u);

  const wchar_t text[] = L"0";
  RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_SZ, text, sizeof text);
  EXPECT_FALSE(is_dark_theme(settings)) << "a string value is not a DWORD";

  settings.theme = Theme::Dark;
  EXPECT_TRUE(is_dark_theme(settings));
  settings.theme = Theme::Light;
  EXPECT_FALSE(is_dark_theme(settings));
  // An unknown Theme value counts as dark.
  settings.theme = static_cast<Theme>(9);
  EXPECT_TRUE(is_dark_theme(settings));
}

std::wstring run_value() {
  wchar_t data[1024] = {};
  DWORD size = sizeof data;
  DWORD type = 0;
  // RRF_NOEXPAND returns expandable strings as they are stored. Only REG_SZ is returned as text. A
  // missing value and any other type get marker strings that no real path can equal.
  if (RegGetValueW(HKEY_CURRENT_USER, kRun, L"tavrin.nesk", RRF_RT_ANY | RRF_NOEXPAND, &type, data, &size) !=
      ERROR_SUCCESS) {
    return L"<none>";
  }
  return type == REG_SZ ? std::wstring(data) : L"<other type>";
}

TEST_F(Registry, RunAtLoginWritesQuotedResidentPath) {
  EXPECT_FALSE(run_at_login_enabled());
  ASSERT_TRUE(set_run_at_login(false)) << "deleting a missing value succeeds";

  // The value is the quoted path of nesk.exe in the executable's folder, followed by --background.
  // It relies on no tavrin.nesk.exe lying in that folder.
  const std::wstring expected = L"\"" + (executable_folder() / L"nesk.exe").native() + L"\" --background";
  // Enabling twice must leave the same single value.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(set_run_at_login(true));
    EXPECT_EQ(run_value(), expected);
    EXPECT_TRUE(run_at_login_enabled());
  }
  ASSERT_TRUE(set_run_at_login(false));
  EXPECT_EQ(run_value(), L"<none>");
  EXPECT_FALSE(run_at_login_enabled());
}

TEST_F(Registry, RunAtLoginPrefersTheLongResidentName) {
  const auto preferred = executable_folder() / L"tavrin.nesk.exe";
  testing::write_bytes(preferred, "");
  // resident_exe_path picks the longer name only while that file exists. Once it is deleted, it
  // falls back to nesk.exe.
  EXPECT_EQ(resident_exe_path(), preferred);
  DeleteFileW(preferred.c_str());
  EXPECT_EQ(resident_exe_path(), executable_folder() / L"nesk.exe");
}

TEST_F(Registry, OnlyNonEmptyPlainStringCountsAsOn) {
  const wchar_t empty[] = L"";
  RegSetKeyValueW(HKEY_CURRENT_USER, kRun, L"tavrin.nesk", REG_SZ, empty, sizeof empty);
  // An empty REG_SZ holding only its terminator does not count as enabled.
  EXPECT_FALSE(run_at_login_enabled()) << "only the terminator";

  const wchar_t expandable[] = L"\"%LOCALAPPDATA%\\nesk.exe\" --background";
  RegSetKeyValueW(HKEY_CURRENT_USER, kRun, L"tavrin.nesk", REG_EXPAND_SZ, expandable, sizeof expandable);
  EXPECT_FALSE(run_at_login_enabled()) << "an expandable string is not ours";

  const wchar_t old_install[] = L"\"D:\\Old\\nesk.exe\" --background";
  RegSetKeyValueW(HKEY_CURRENT_USER, kRun, L"tavrin.nesk", REG_SZ, old_install, sizeof old_install);
  // Any non-empty REG_SZ counts as enabled, even one that points to some other path.
  EXPECT_TRUE(run_at_login_enabled()) << "the path inside is not examined";
}

}  // namespace
}  // namespace nesk::core
