/*
 * Checks that a FrameCache keeps entries looked up in recent frames, drops those left idle for
 * more than kFrames end_frame calls, and lets put overwrite an existing key.
 */
#include "ui/win32/frame_cache.h"

#include <gtest/gtest.h>

namespace nesk::ui::win32 {
namespace {

TEST(FrameCache, KeepsWhatRecentFramesUsed) {
  FrameCache<int> cache;
  cache.put("used", 1);
  cache.put("idle", 2);
  // After kFrames + 1 rounds "idle" has gone unfound past the window, while finding "used" each
  // round keeps it.
  for (std::uint64_t frame = 0; frame < FrameCache<int>::kFrames + 1; ++frame) {
    ASSERT_NE(cache.find("used"), nullptr);
    cache.end_frame();
  }
  ASSERT_NE(cache.find("used"), nullptr);
  EXPECT_EQ(*cache.find("used"), 1);
  EXPECT_EQ(cache.find("idle"), nullptr);
  EXPECT_EQ(cache.size(), 1u);
}

TEST(FrameCache, PutReplaces) {
  FrameCache<int> cache;
  cache.put("key", 1);
  cache.put("key", 3);
  EXPECT_EQ(*cache.find("key"), 3);
}

}  // namespace
}  // namespace nesk::ui::win32
