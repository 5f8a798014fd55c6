/*
 * Tests a cache that decodes files on a BackgroundPool and publishes results through a UI
 * executor. get returns null until the decode's completion has run on the fake UI thread, and
 * returns the cached image after that. Each path and pixel size is its own entry, and failures are
 * kept and not retried until forget. Finished entries are evicted least-recently-asked first,
 * pending ones are not evicted for room, and a destroyed cache ignores late completions.
 */
#include "ui/image/image_file_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/view/signal_channel.h"
#include "fake_ui_thread.h"

namespace nesk::ui {
namespace {

using namespace std::chrono_literals;

// A decoder that counts its calls and fails for any path named "broken".
struct CountingDecoder {
  // Held through a shared_ptr so every copy of the returned decoder counts into the same atomic,
  // which the pool's thread increments.
  std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

  ImageFileDecoder decoder() const {
    return [calls = calls](const std::filesystem::path& path, ImagePixelSize size) -> core::Result<core::Bitmap> {
      ++*calls;
      if (path.filename() == "broken") return core::Error{"not a picture", {}};
      // A zero width or height means natural size, here 3 by 2.
      const std::uint32_t w = size.width == 0 ? 3 : size.width;
      const std::uint32_t h = size.height == 0 ? 2 : size.height;
      return core::Bitmap{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, 7)};
    };
  }
};

TEST(ImageFileCache, NothingShowsUntilTheDecodeIsBack) {
  FakeUiThread ui;
  BackgroundPool pool(2);
  CountingDecoder counting;
  ImageFileCache cache(pool, ui.executor, counting.decoder());
  int heard = 0;
  const Subscription sub = cache.on_decoded([&] { ++heard; });

  EXPECT_EQ(cache.get("a.png"), nullptr);
  EXPECT_EQ(cache.get("a.png"), nullptr);  // still decoding: no second decode
  // run_next runs the completion posted to the UI thread. Only then does the image appear and
  // on_decoded fire.
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_EQ(heard, 1);
  const auto image = cache.get("a.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixels.width, 3u);
  EXPECT_EQ(image->pixels.height, 2u);
  EXPECT_NE(image->id, 0u);
  EXPECT_EQ(cache.get("a.png"), image);
  EXPECT_EQ(cache.decodes(), 1u);
  EXPECT_EQ(counting.calls->load(), 1);
  EXPECT_FALSE(cache.failure("a.png"));
}

TEST(ImageFileCache, EachSizeIsItsOwnImage) {
  FakeUiThread ui;
  BackgroundPool pool(1);
  CountingDecoder counting;
  ImageFileCache cache(pool, ui.executor, counting.decoder());
  (void)cache.get("a.png");
  (void)cache.get("a.png", {8, 4});
  int ran = 0;
  // Completions are summed rather than assumed one per call, since a single run_next may run more
  // than one.
  while (ran < 2) {
    const int n = ui.run_next();
    ASSERT_GT(n, 0);
    ran += n;
  }
  const auto natural = cache.get("a.png");
  const auto scaled = cache.get("a.png", {8, 4});
  ASSERT_TRUE(natural && scaled);
  EXPECT_EQ(scaled->pixels.width, 8u);
  EXPECT_NE(natural->id, scaled->id);
  EXPECT_EQ(cache.decodes(), 2u);
}

TEST(ImageFileCache, AFailureShowsNothingAndIsNotRetried) {
  FakeUiThread ui;
  BackgroundPool pool(1);
  CountingDecoder counting;
  ImageFileCache cache(pool, ui.executor, counting.decoder());
  EXPECT_EQ(cache.get("dir/broken"), nullptr);
  EXPECT_FALSE(cache.failure("dir/broken"));
  ASSERT_EQ(ui.run_next(), 1);
  // The completion has run, so the failure is recorded, and get still returns null without
  // starting another decode.
  EXPECT_EQ(cache.get("dir/broken"), nullptr);
  ASSERT_TRUE(cache.failure("dir/broken"));
  EXPECT_EQ(cache.failure("dir/broken")->message, "not a picture");
  EXPECT_EQ(cache.decodes(), 1u);

  cache.forget("dir/broken");
  (void)cache.get("dir/broken");
  EXPECT_EQ(cache.decodes(), 2u);
  ASSERT_EQ(ui.run_next(), 1);
}

TEST(ImageFileCache, TheLeastRecentlyAskedFinishedKeyMakesRoom) {
  FakeUiThread ui;
  BackgroundPool pool(1);
  CountingDecoder counting;
  ImageFileCache cache(pool, ui.executor, counting.decoder(), 2);
  auto settle = [&](const std::filesystem::path& path) {
    (void)cache.get(path);
    ASSERT_EQ(ui.run_next(), 1);
  };
  settle("a.png");
  settle("b.png");
  const auto a = cache.get("a.png");  // now b is the least recent
  settle("c.png");
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.get("a.png"), a);
  EXPECT_EQ(cache.decodes(), 3u);
  EXPECT_EQ(cache.get("b.png"), nullptr);  // read again
  EXPECT_EQ(cache.decodes(), 4u);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->pixels.width, 3u);  // still valid in the hands of whoever holds it
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_NE(cache.get("b.png"), nullptr);
}

TEST(ImageFileCache, RunningDecodesAreNotDroppedForRoom) {
  FakeUiThread ui;
  BackgroundPool pool(1);
  CountingDecoder counting;
  ImageFileCache cache(pool, ui.executor, counting.decoder(), 1);
  (void)cache.get("a.png");
  (void)cache.get("b.png");
  // Capacity is 1, yet both pending entries stay, so size exceeds capacity until the decodes
  // finish and the cache shrinks back to 1.
  EXPECT_EQ(cache.size(), 2u);
  int ran = 0;
  while (ran < 2) {
    const int n = ui.run_next();
    ASSERT_GT(n, 0);
    ran += n;
  }
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.decodes(), 2u);
}

TEST(ImageFileCache, ADroppedCacheHearsNothingBack) {
  FakeUiThread ui;
  BackgroundPool pool(1);
  CountingDecoder counting;
  int heard = 0;
  {
    // The cache is destroyed while its decode is still running on the pool.
    ImageFileCache cache(pool, ui.executor, counting.decoder());
    const Subscription sub = cache.on_decoded([&] { ++heard; });
    (void)cache.get("a.png");
  }
  ASSERT_EQ(ui.run_next(), 1);  // the decode finished and posted into the void
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace nesk::ui
