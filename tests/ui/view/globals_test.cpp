/*
 * Tests Globals, a store keyed by type, whose observers are told when a value is set or updated,
 * never when it is read. It also tests ObserverList with Subscription handles. Resetting a
 * subscription stops its observer, even while a notification is running, and a subscription may
 * outlive its list.
 */
#include "ui/view/globals.h"

#include <gtest/gtest.h>

namespace nesk::ui {
namespace {

// Accent and Theme are separate types, so each has its own slot and its own observers.
struct Accent {
  int rgb = 0;
};
struct Theme {
  bool dark = false;
};

TEST(Globals, ObserversHearWritesNotReads) {
  Globals globals;
  int accent_told = 0;
  int theme_told = 0;
  const Subscription a = globals.observe<Accent>([&] { ++accent_told; });
  const Subscription t = globals.observe<Theme>([&] { ++theme_told; });

  // A type that was never set reads as nullptr.
  EXPECT_EQ(globals.get<Accent>(), nullptr);
  globals.set(Accent{0x69B9F5});
  EXPECT_EQ(globals.get<Accent>()->rgb, 0x69B9F5);
  // A second get tells no one.
  EXPECT_EQ(globals.get<Accent>()->rgb, 0x69B9F5);
  EXPECT_EQ(accent_told, 1);

  globals.update<Accent>([](Accent&) {});  // taken for writing, left as it was: still told
  EXPECT_EQ(accent_told, 2);
  globals.update<Theme>([](Theme& theme) { theme.dark = true; });
  EXPECT_TRUE(globals.get<Theme>()->dark);
  // Updating Theme tells only Theme's observer.
  EXPECT_EQ(accent_told, 2);
  EXPECT_EQ(theme_told, 1);
}

TEST(Globals, DroppedSubscriptionsHearNothing) {
  Globals globals;
  int told = 0;
  std::optional<Subscription> subscription = globals.observe<Accent>([&] { ++told; });
  globals.set(Accent{1});
  subscription.reset();
  globals.set(Accent{2});
  EXPECT_EQ(told, 1);
}

TEST(ObserverListTest, AnObserverMayDropAnotherWhileBeingTold) {
  ObserverList<int> list;
  std::vector<std::string> heard;
  Subscription second;
  const Subscription first = list.subscribe([&](int v) {
    heard.push_back("first " + std::to_string(v));
    // Dropping second during the first notify keeps it from hearing even that value 1.
    second.reset();
  });
  second = list.subscribe([&](int v) { heard.push_back("second " + std::to_string(v)); });
  list.notify(1);
  list.notify(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "first 2"}));
}

TEST(ObserverListTest, ASubscriptionMayOutliveItsList) {
  Subscription s;
  {
    ObserverList<> list;
    s = list.subscribe([] {});
  }
  // The list is gone by now, yet resetting the handle still works and leaves it inactive.
  s.reset();
  EXPECT_FALSE(s.active());
}

}  // namespace
}  // namespace nesk::ui
