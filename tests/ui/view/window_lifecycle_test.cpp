/*
 * Checks that a window lifecycle tells observers only real changes, lets a should-close hook
 * refuse a close, and reports closing once.
 */
#include "ui/view/window_lifecycle.h"

#include <gtest/gtest.h>

namespace nesk::ui {
namespace {

TEST(WindowLifecycleTest, ObserversHearChangesOnly) {
  WindowLifecycle window;
  std::vector<std::string> heard;
  const Subscription a = window.on_activation([&](bool active) { heard.push_back(active ? "active" : "inactive"); });
  const Subscription b =
      window.on_appearance([&](Appearance x) { heard.push_back(x == Appearance::Dark ? "dark" : "light"); });
  window.set_active(true);
  window.set_active(true);
  // Not heard, because the window already starts light; only the switch to dark counts.
  window.set_appearance(Appearance::Light);
  window.set_appearance(Appearance::Dark);
  window.set_active(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"active", "dark", "inactive"}));
}

TEST(WindowLifecycleTest, TheShouldCloseHookMayRefuseAndClosedIsHeardOnce) {
  WindowLifecycle window;
  // With no hook set, a close request is granted.
  EXPECT_TRUE(window.close_requested());
  bool allow = false;
  window.set_should_close([&] { return allow; });
  EXPECT_FALSE(window.close_requested());
  allow = true;
  EXPECT_TRUE(window.close_requested());

  int closed = 0;
  const Subscription s = window.on_closed([&] { ++closed; });
  window.closed();
  // A second closed() is ignored, so observers hear it once.
  window.closed();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(window.is_closed());
}

}  // namespace
}  // namespace nesk::ui
