/*
 * Tests ImageFilePainter over an ImageFileCache whose decoder returns green bitmaps of the
 * requested size on a one-thread pool. The first paint adds nothing and starts a decode. Running
 * the UI executor's posted work then counts one redraw, and the next paint draws the picture at
 * the box's device size, aligned to device pixels. A file named "broken" fails once, is not
 * decoded again, and leaves the list empty.
 */
#include "ui/image/image_file_paint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "offscreen.h"
#include "ui/view/background_pool.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/signal_channel.h"

namespace nesk::ui::testing {
namespace {

using namespace std::chrono_literals;

const Pixel kWhite{255, 255, 255, 255};
const Pixel kGreen{30, 160, 60, 255};

// Green pictures of the asked size; a file named "broken" is no picture.
core::Result<core::Bitmap> decode_green(const std::filesystem::path& path, ImagePixelSize size) {
  if (path.filename() == "broken") return core::Error{"not a picture", {}};
  // Four bytes per pixel are appended, in r, g, b, a order.
  core::Bitmap bitmap{size.width, size.height, {}};
  for (std::uint32_t i = 0; i < size.width * size.height; ++i) {
    bitmap.pixels.insert(bitmap.pixels.end(), {kGreen.r, kGreen.g, kGreen.b, kGreen.a});
  }
  return bitmap;
}

// The members depend on earlier ones: ui_ signals woken_, cache_ uses pool_ and ui_, and painter_
// uses cache_. Their declaration order must keep dependencies first.
class ImageFilePaint : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(offscreen_.ok()); }

  // Runs what the decodes posted back to the UI thread.
  void finish_decode() {
    ASSERT_TRUE(woken_.wait_for(5s));
    ui_.run_pending();
  }

  Offscreen& offscreen_ = Offscreen::shared();
  SignalChannel woken_;
  ForegroundExecutor ui_{[this] { woken_.signal(); }};
  BackgroundPool pool_{1};
  ImageFileCache cache_{pool_, ui_, decode_green};
  int redraws_ = 0;
  // The painter's callback counts redraw requests; each test expects exactly one after its decode
  // finishes.
  ImageFilePainter painter_{cache_, [this] { ++redraws_; }};
};

TEST_F(ImageFilePaint, NothingUntilTheDecodeIsDoneThenThePicture) {
  const float scale = 1.25f;
  const Rect box{10, 10, 16, 12};
  DisplayList first;
  painter_.paint("p.png", box, {}, scale, first);
  EXPECT_TRUE(first.empty());
  // An empty list leaves the white background at (20, 20), which is inside the box.
  EXPECT_EQ(pixel_at(offscreen_.render(first, {40, 30}, scale), 20, 20), kWhite);

  finish_decode();
  EXPECT_EQ(redraws_, 1);
  DisplayList second;
  painter_.paint("p.png", box, {}, scale, second);
  // Once decoded, the picture is a single display command.
  ASSERT_EQ(second.size(), 1u);
  const core::Bitmap bitmap = offscreen_.render(second, {40, 30}, scale);
  save_png(bitmap, "ui_image_file.png");
  // Decoded at the box's device size (20 x 15) and drawn 1:1 from the nearest device pixel.
  const int x0 = static_cast<int>(std::lround(box.x * scale));
  const int y0 = static_cast<int>(std::lround(box.y * scale));
  // The four corners and a point near the middle of the 20 x 15 area must all be green.
  for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x0 + 19, y0}, std::pair{x0, y0 + 14},
                             std::pair{x0 + 19, y0 + 14}, std::pair{x0 + 10, y0 + 7}}) {
    EXPECT_TRUE(close_to(pixel_at(bitmap, x, y), kGreen)) << "(" << x << ", " << y << ")";
  }
  // The pixels just past each edge stay white, so the picture is no larger than its device size.
  EXPECT_EQ(pixel_at(bitmap, x0 - 1, y0), kWhite);
  EXPECT_EQ(pixel_at(bitmap, x0 + 20, y0), kWhite);
  EXPECT_EQ(pixel_at(bitmap, x0, y0 + 15), kWhite);
  // The second paint reuses the decoded picture.
  EXPECT_EQ(cache_.decodes(), 1u);
}

TEST_F(ImageFilePaint, AFailedDecodeShowsNothing) {
  DisplayList list;
  painter_.paint("broken", {10, 10, 16, 12}, {}, 1, list);
  finish_decode();
  EXPECT_EQ(redraws_, 1);
  // Painting after the failure still adds nothing to the list.
  painter_.paint("broken", {10, 10, 16, 12}, {}, 1, list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(pixel_at(offscreen_.render(list, {40, 30}, 1), 15, 15), kWhite);
  // The failure is kept, so the second paint starts no new decode.
  EXPECT_EQ(cache_.decodes(), 1u);
}

}  // namespace
}  // namespace nesk::ui::testing
