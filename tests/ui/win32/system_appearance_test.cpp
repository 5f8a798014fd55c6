/*
 * Checks that win32::system_appearance follows the per-user AppsUseLightTheme registry value, with
 * a missing value read as light. It also checks that is_appearance_change accepts only the
 * ImmersiveColorSet broadcast, and that a ThemeMode in System mode takes the value read and
 * notifies its listener once per real change.
 */
#include "ui/win32/appearance.h"

#include "ui/base/theme_mode.h"

#include <gtest/gtest.h>

#include "support/registry_sandbox.h"

namespace nesk::ui {
namespace {

constexpr const wchar_t* personalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// A failed write is not reported here; it would show up as a wrong appearance in the checks that
// follow.
void set_apps_use_light_theme(DWORD value) {
  RegSetKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme", REG_DWORD, &value, sizeof value);
}

TEST(SystemAppearance, ReadFromTheAppMode) {
  testing::RegistrySandbox sandbox;
  // The checks write under HKEY_CURRENT_USER, so they stop here when the sandbox did not take
  // effect.
  ASSERT_TRUE(sandbox.active());
  EXPECT_EQ(win32::system_appearance(), Appearance::Light);  // no value: light
  set_apps_use_light_theme(0);
  EXPECT_EQ(win32::system_appearance(), Appearance::Dark);
  set_apps_use_light_theme(1);
  EXPECT_EQ(win32::system_appearance(), Appearance::Light);
}

TEST(SystemAppearance, OnlyTheColourSetBroadcastCounts) {
  const wchar_t colour_set[] = L"ImmersiveColorSet";
  const wchar_t policy[] = L"Policy";
  EXPECT_TRUE(win32::is_appearance_change(reinterpret_cast<LPARAM>(colour_set)));
  EXPECT_FALSE(win32::is_appearance_change(reinterpret_cast<LPARAM>(policy)));
  // A zero LPARAM is a null string pointer and must count as no change.
  EXPECT_FALSE(win32::is_appearance_change(0));
}

TEST(SystemAppearance, FeedsTheThemeMode) {
  testing::RegistrySandbox sandbox;
  ASSERT_TRUE(sandbox.active());
  ThemeMode mode(core::Theme::System, win32::system_appearance());
  int heard = 0;
  const Subscription sub = mode.on_change([&](Appearance) { ++heard; });
  set_apps_use_light_theme(0);
  mode.set_system(win32::system_appearance());
  EXPECT_EQ(mode.appearance(), Appearance::Dark);
  // The value is Dark again, so the mode does not change and the listener stays at one call.
  mode.set_system(win32::system_appearance());
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace nesk::ui
