#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "studio/design/palette.h"
#include "studio_process.h"

// The tray panel end to end: nesk-studio.exe --settings from a portable folder, driven with the
// keyboard through SendInput on the test display, judged by "settings.json", the screen and the
// Run value in the registry the test shares with it.
namespace nesk::studio {
namespace {

using namespace std::chrono_literals;

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string kSettings = "{\"language\": \"En\", \"theme\": \"Light\", \"motion\": 0, \"auto_updates\": false}";

HWND wait_for_panel() {
  HWND found = nullptr;
  // Shown and in front: keys sent before it has the keyboard would go elsewhere.
  pump_until([&] {
    found = FindWindowW(nullptr, L"tavrin.nesk \u2022 panel");
    return found != nullptr && IsWindowVisible(found) && GetForegroundWindow() == found;
  }, 30s);
  return found;
}

// From the settings index: Tab past Back and Dismiss to the section's row and open it, then Tab
// to the control at `tabs` (Back is 1) and press Space on it.
void press_control(int section, int tabs) {
  press({VK_TAB}, 3 + section);
  press({VK_SPACE});
  press({VK_TAB}, tabs);
  press({VK_SPACE});
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::wstring> run_value() {
  wchar_t data[512];
  DWORD size = sizeof data;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"tavrin.nesk", RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(data);
}

TEST(PanelProgram, TheKeyboardTurnsOnTheCursorAndTheFileIsWrittenWhole) {
  PortableStudio studio(L"--settings", kSettings);
  ASSERT_TRUE(studio.started());
  const core::Settings loaded = core::load_settings(studio.data());
  const HWND panel = wait_for_panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(wait_until_painted(panel)) << "the panel never showed on the screen";
  (void)screen_shot("panel_program_index.png");
  // Capture: Back, Dismiss, the shortcut button, then the cursor switch.
  press_control(0, 4);
  (void)screen_shot("panel_program_capture.png");
  core::Settings expected = loaded;
  expected.cursor = true;
  const core::Result<std::string> text = core::format_settings(expected);
  ASSERT_TRUE(text);
  std::optional<std::string> written;
  pump_until([&] { return (written = read_file(studio.data() / L"settings.json")) && *written == text.value(); }, 30s);
  EXPECT_EQ(written, text.value());
  press({VK_ESCAPE});
  press({VK_ESCAPE});
  press({VK_ESCAPE});
  EXPECT_EQ(studio.wait(60s), std::optional<DWORD>(0));
}

TEST(PanelProgram, ChoosingDarkTurnsTheBackgroundDark) {
  PortableStudio studio(L"--settings", kSettings);
  ASSERT_TRUE(studio.started());
  const HWND panel = wait_for_panel();
  ASSERT_NE(panel, nullptr);
  // Appearance: Back, Dismiss, then the three theme options.
  press_control(2, 5);
  core::Settings dark;
  EXPECT_TRUE(pump_until([&] { return (dark = core::load_settings(studio.data())).theme == core::Theme::Dark; }, 30s));
  ui::Globals globals;
  const ui::Rgba want = ui::to_rgba(design::resolve_palette(dark, globals, 1).background);
  const auto background_at = [&](const core::Bitmap& shot, int channel) {
    RECT rect{};
    GetWindowRect(panel, &rect);
    const RECT screen = virtual_screen();
    const int x = rect.left + 5 - screen.left, y = (rect.top + rect.bottom) / 2 - screen.top;
    return static_cast<int>(shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4 + channel]);
  };
  const auto dark_shown = [&](const core::Bitmap& shot) {
    return std::abs(background_at(shot, 0) - want.r * 255) <= 2 && std::abs(background_at(shot, 1) - want.g * 255) <= 2 &&
           std::abs(background_at(shot, 2) - want.b * 255) <= 2;
  };
  core::Bitmap shot;
  pump_until([&] { return dark_shown(shot = screen_shot(nullptr)); }, 30s);
  (void)screen_shot("panel_program_dark.png");
  EXPECT_NEAR(background_at(shot, 0), want.r * 255, 2);
  EXPECT_NEAR(background_at(shot, 1), want.g * 255, 2);
  EXPECT_NEAR(background_at(shot, 2), want.b * 255, 2);
  PostMessageW(panel, WM_CLOSE, 0, 0);
  EXPECT_EQ(studio.wait(60s), std::optional<DWORD>(0));
}

TEST(PanelProgram, TheSignInSwitchWritesAndRemovesTheRunValue) {
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"tavrin.nesk");
  PortableStudio studio(L"--settings", kSettings);
  ASSERT_TRUE(studio.started());
  const HWND panel = wait_for_panel();
  ASSERT_NE(panel, nullptr);
  // Application: Back, Dismiss, the three languages, then the sign-in switch.
  press_control(3, 6);
  std::optional<std::wstring> value;
  pump_until([&] { return (value = run_value()).has_value(); }, 30s);
  ASSERT_TRUE(value);
  EXPECT_TRUE(value->ends_with(L"\" --background")) << std::filesystem::path(*value).string();
  EXPECT_EQ(value->front(), L'"');
  press({VK_SPACE});
  EXPECT_TRUE(pump_until([] { return !run_value(); }, 30s)) << "the Run value stays";
  PostMessageW(panel, WM_CLOSE, 0, 0);
  EXPECT_EQ(studio.wait(60s), std::optional<DWORD>(0));
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"tavrin.nesk");
}

}  // namespace
}  // namespace nesk::studio
