/*
 * Runs ImageFileCache with the WIC decoder on a two-thread pool. A real PNG is written, along with
 * a file holding plain text. The first gets return null and start decodes, and the test waits
 * until the UI executor has delivered three decoded notices. It then checks that the full and 10 x
 * 5 versions arrive, that the text file is reported as a failure, and that no extra decodes ran.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/export/byte_sink.h"
#include "core/export/png_encoder.h"
#include "support/pictures.h"
#include "support/temp_folder.h"
#include "ui/image/image_file_cache.h"
#include "ui/win32/wic_image_decoder.h"
#include "ui/view/signal_channel.h"

namespace nesk::ui::win32 {
namespace {

using namespace std::chrono_literals;

// The cache with the real decoder, as a window uses it: ask, hear back, ask again.
TEST(ImageFileLoading, DecodedOnceOnThePoolAndShownWhenReady) {
  testing::TempFolder folder;
  const core::Bitmap picture = testing::smooth_picture(20, 10);
  core::VectorSink png;
  ASSERT_TRUE(core::encode_png(picture, png));
  // The encoded picture goes to disk so the decode has a genuine PNG file to read.
  testing::write_bytes(folder / L"p.png", std::string(png.bytes().begin(), png.bytes().end()));
  testing::write_bytes(folder / L"t.png", "text");

  SignalChannel woken;
  // Each post to the UI executor signals the channel, waking the wait loop below.
  ForegroundExecutor ui([&] { woken.signal(); });
  BackgroundPool pool(2);
  ImageFileCache cache(pool, ui, [](const std::filesystem::path& path, ImagePixelSize size) {
    return decode_image_file(path, size);
  });
  int decoded = 0;
  const Subscription sub = cache.on_decoded([&] { ++decoded; });

  // The full picture, the 10 x 5 version and the text file each start their own decode, three in
  // all.
  EXPECT_EQ(cache.get(folder / L"p.png"), nullptr);
  EXPECT_EQ(cache.get(folder / L"p.png", {10, 5}), nullptr);
  EXPECT_EQ(cache.get(folder / L"t.png"), nullptr);
  // The failed decode of the text file also fires on_decoded, so the count reaches 3.
  while (decoded < 3) {
    ASSERT_TRUE(woken.wait_for(5s));
    ui.run_pending();
  }
  const auto full = cache.get(folder / L"p.png");
  const auto half = cache.get(folder / L"p.png", {10, 5});
  ASSERT_TRUE(full && half);
  EXPECT_EQ(full->pixels, picture);
  EXPECT_EQ(half->pixels.width, 10u);
  EXPECT_EQ(half->pixels.height, 5u);
  EXPECT_EQ(cache.get(folder / L"t.png"), nullptr);
  EXPECT_TRUE(cache.failure(folder / L"t.png"));
  // The second round of gets is served from the cache and starts no new decodes.
  EXPECT_EQ(cache.decodes(), 3u);
}

}  // namespace
}  // namespace nesk::ui::win32
