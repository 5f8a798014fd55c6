/*
 * Checks that resolve_appearance returns the setting's own appearance unless it is System, where
 * the system appearance is used, and that an out-of-range setting resolves to Dark. ThemeMode
 * keeps the setting and the system appearance, resolves them the same way, and calls subscribers
 * only when the resolved appearance changes; a subscription that has been reset is no longer
 * called.
 */
#include "ui/base/theme_mode.h"

#include <gtest/gtest.h>

#include <vector>

namespace nesk::ui {
namespace {

using core::Theme;

TEST(ThemeMode, SettingAgainstSystemAppearance) {
  const struct {
    Theme setting;
    Appearance system;
    Appearance resolved;
  } cases[] = {
      {Theme::System, Appearance::Light, Appearance::Light}, {Theme::System, Appearance::Dark, Appearance::Dark},
      {Theme::Light, Appearance::Light, Appearance::Light},  {Theme::Light, Appearance::Dark, Appearance::Light},
      {Theme::Dark, Appearance::Light, Appearance::Dark},    {Theme::Dark, Appearance::Dark, Appearance::Dark},
      {static_cast<Theme>(9), Appearance::Light, Appearance::Dark},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve_appearance(c.setting, c.system), c.resolved)
        << static_cast<int>(c.setting) << " " << static_cast<int>(c.system);
    // The class must agree with the free function in every case.
    EXPECT_EQ(ThemeMode(c.setting, c.system).appearance(), c.resolved);
  }
}

TEST(ThemeMode, ObserversHearOnlyWhenTheOutcomeChanges) {
  ThemeMode mode(Theme::System, Appearance::Light);
  std::vector<Appearance> heard;
  // sub is held to the end of the test; the last test shows reset stops the calls.
  const Subscription sub = mode.on_change([&](Appearance a) { heard.push_back(a); });

  mode.set_system(Appearance::Light);  // nothing new
  mode.set_setting(Theme::Light);      // same outcome
  EXPECT_TRUE(heard.empty());

  mode.set_setting(Theme::Dark);
  EXPECT_EQ(heard, std::vector<Appearance>{Appearance::Dark});
  // Both steps keep the outcome Dark: the system turns dark under a Dark setting, then System
  // follows that dark system.
  mode.set_system(Appearance::Dark);  // the setting overrides the system
  mode.set_setting(Theme::System);    // and the system is dark by now
  EXPECT_EQ(heard.size(), 1u);

  // Only now does the outcome flip, giving the second call.
  mode.set_system(Appearance::Light);
  EXPECT_EQ(heard, (std::vector<Appearance>{Appearance::Dark, Appearance::Light}));
  EXPECT_EQ(mode.appearance(), Appearance::Light);
  EXPECT_EQ(mode.system(), Appearance::Light);
  EXPECT_EQ(mode.setting(), Theme::System);
}

TEST(ThemeMode, ADroppedObserverHearsNothing) {
  ThemeMode mode(Theme::Light, Appearance::Light);
  int heard = 0;
  Subscription sub = mode.on_change([&](Appearance) { ++heard; });
  sub.reset();
  mode.set_setting(Theme::Dark);
  EXPECT_EQ(heard, 0);
  // The appearance updates even with no subscriber left.
  EXPECT_EQ(mode.appearance(), Appearance::Dark);
}

}  // namespace
}  // namespace nesk::ui
