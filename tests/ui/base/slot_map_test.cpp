/*
 * Checks that SlotMap ids go stale on removal: a reused slot gets an id with the same index that
 * still compares unequal, so the old id finds nothing while other entries stay reachable.
 */
#include "ui/base/slot_map.h"

#include <gtest/gtest.h>

#include <string>

namespace nesk::ui {
namespace {

TEST(SlotMapTest, StaleIdsFindNothingEvenWhenTheSlotIsReused) {
  SlotMap<std::string> windows;
  const SlotId capture = windows.insert("capture");
  const SlotId panel = windows.insert("panel");
  EXPECT_EQ(*windows.get(capture), "capture");

  EXPECT_EQ(windows.remove(capture), "capture");
  EXPECT_EQ(windows.get(capture), nullptr);
  EXPECT_EQ(windows.remove(capture), std::nullopt);

  const SlotId again = windows.insert("capture again");
  EXPECT_EQ(again.index, capture.index);
  EXPECT_NE(again, capture);
  EXPECT_EQ(windows.get(capture), nullptr);
  EXPECT_EQ(*windows.get(again), "capture again");
  EXPECT_EQ(*windows.get(panel), "panel");
  // An id for a slot never handed out finds nothing rather than failing.
  EXPECT_EQ(windows.get(SlotId{7, 1}), nullptr);
  EXPECT_EQ(windows.size(), 2u);

  std::vector<std::string> seen;
  windows.for_each([&](SlotId, std::string& s) { seen.push_back(s); });
  // for_each visits live entries in slot order; the reused first slot comes first.
  EXPECT_EQ(seen, (std::vector<std::string>{"capture again", "panel"}));
}

}  // namespace
}  // namespace nesk::ui
