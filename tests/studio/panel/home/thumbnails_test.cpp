#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/export/image_file.h"
#include "fake_ui_thread.h"
#include "studio/panel/home/thumbnail_decode.h"
#include "studio/panel/home/thumbnail_jobs.h"
#include "studio/panel/home/thumbnails.h"
#include "support/temp_folder.h"
#include "ui/view/background_pool.h"

namespace nesk::studio::panel {
namespace {

// Decodes the test starts by hand, in any order, as the pool would finish them.
struct ScriptedDecodes {
  struct Started {
    ThumbnailKey key;
    ThumbnailDone done;
  };
  std::vector<Started> started;
  int redraws = 0;

  std::shared_ptr<Thumbnails> make() {
    return Thumbnails::create([this](const ThumbnailKey& key, ThumbnailDone done) { started.push_back({key, std::move(done)}); },
                              [this] { ++redraws; });
  }
};

core::Bitmap pixels(std::uint32_t w, std::uint32_t h) {
  return {w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, 200)};
}

ThumbnailKey key(int i) { return {L"C:\\s\\" + std::to_wstring(i) + L".png", {50, 33}}; }

// Steps of a scheduling script: ask for thumbnail n, or finish the k-th started decode.
struct Step {
  enum { Ask, Finish, Fail } what;
  int n;
  std::size_t in_flight;  // after the step
  std::size_t waiting;
};

TEST(Thumbnails, NeverMoreThanTwoDecodesInFlight) {
  const Step steps[] = {
      {Step::Ask, 0, 1, 0},    {Step::Ask, 1, 2, 0},    {Step::Ask, 2, 2, 1},    {Step::Ask, 3, 2, 2},
      {Step::Ask, 1, 2, 2},    // asked again: nothing new
      {Step::Finish, 1, 2, 1},  // the second finishes first: the third starts
      {Step::Fail, 0, 2, 0},    // a failure frees its place too
      {Step::Ask, 4, 2, 1},    {Step::Finish, 2, 2, 0},  {Step::Finish, 3, 1, 0}, {Step::Finish, 4, 0, 0},
  };
  ScriptedDecodes decodes;
  const std::shared_ptr<Thumbnails> thumbnails = decodes.make();
  for (const Step& step : steps) {
    if (step.what == Step::Ask) {
      (void)thumbnails->get(key(step.n));
    } else {
      ScriptedDecodes::Started& s = decodes.started.at(static_cast<std::size_t>(step.n));
      s.done(step.what == Step::Finish ? ThumbnailResult(pixels(50, 33)) : ThumbnailResult(core::Error{"broken", {}}));
    }
    EXPECT_LE(thumbnails->in_flight(), Thumbnails::MAX_IN_FLIGHT);
    EXPECT_EQ(thumbnails->in_flight(), step.in_flight) << "step " << (&step - steps);
    EXPECT_EQ(thumbnails->waiting(), step.waiting) << "step " << (&step - steps);
  }
  // Started once each, in the order asked.
  ASSERT_EQ(decodes.started.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(decodes.started[static_cast<std::size_t>(i)].key, key(i));
  EXPECT_EQ(decodes.redraws, 5);
  EXPECT_EQ(thumbnails->get(key(0)), nullptr) << "a failed file stays empty";
  const std::shared_ptr<const ui::PixelImage> one = thumbnails->get(key(1));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->pixels.width, 50u);
  EXPECT_NE(one->id, 0u);
  EXPECT_EQ(thumbnails->get(key(1)), one) << "kept, not decoded again";
  EXPECT_EQ(decodes.started.size(), 5u);
}

TEST(Thumbnails, EachDeviceSizeIsItsOwnDecode) {
  ScriptedDecodes decodes;
  const std::shared_ptr<Thumbnails> thumbnails = decodes.make();
  (void)thumbnails->get({L"C:\\s\\a.png", {50, 33}});
  (void)thumbnails->get({L"C:\\s\\a.png", {75, 50}});
  ASSERT_EQ(decodes.started.size(), 2u);
  EXPECT_EQ(decodes.started[1].key.size, (ui::ImagePixelSize{75, 50}));
}

// A result that comes back after the page is gone is dropped, and one that comes twice counts once.
TEST(Thumbnails, LateResultsAreDropped) {
  ScriptedDecodes decodes;
  std::shared_ptr<Thumbnails> thumbnails = decodes.make();
  (void)thumbnails->get(key(0));
  (void)thumbnails->get(key(1));
  (void)thumbnails->get(key(2));
  decodes.started[0].done(pixels(50, 33));
  decodes.started[0].done(pixels(50, 33));
  EXPECT_EQ(thumbnails->in_flight(), 2u);
  EXPECT_EQ(decodes.redraws, 1);
  thumbnails.reset();
  decodes.started[1].done(pixels(50, 33));
  decodes.started[2].done(core::Error{"late", {}});
  EXPECT_EQ(decodes.redraws, 1);
  EXPECT_EQ(decodes.started.size(), 3u) << "nothing more starts";
}

core::Settings format(core::ImageFormat f) {
  core::Settings settings = core::default_settings();
  settings.format = f;
  settings.quality = 100;
  return settings;
}

// A wide picture, blue in its middle fifth and red elsewhere.
core::Bitmap wide_bands() {
  core::Bitmap b{200, 50, std::vector<std::uint8_t>(200 * 50 * 4, 255)};
  for (std::uint32_t y = 0; y < 50; ++y) {
    for (std::uint32_t x = 0; x < 200; ++x) {
      std::uint8_t* p = &b.pixels[(std::size_t{y} * 200 + x) * 4];
      const bool middle = x >= 80 && x < 120;
      p[0] = middle ? 0 : 255;
      p[1] = 0;
      p[2] = middle ? 255 : 0;
    }
  }
  return b;
}

// Cover: a 4:1 picture in a 3:2 box shows its middle, cut evenly, at exactly the box's pixels.
TEST(ThumbnailDecode, CoversTheBoxAtItsDeviceSize) {
  testing::TempFolder folder;
  for (const auto& [name, kind] : {std::pair{L"bands.png", core::ImageFormat::Png}, std::pair{L"bands.jpg", core::ImageFormat::Jpeg}}) {
    const std::filesystem::path file = folder / name;
    ASSERT_TRUE(core::write_image_file(file, true, wide_bands(), format(kind)));
    const core::Result<core::Bitmap> thumb = decode_thumbnail(file, {63, 42});
    ASSERT_TRUE(thumb) << thumb.error().full_text();
    EXPECT_EQ(thumb.value().width, 63u);
    EXPECT_EQ(thumb.value().height, 42u);
    // The source cut is 75 × 50 from x 62.5, at 0.84: red for 14.7 columns on each side, blue
    // between (a stretched picture would be red up to column 25).
    const auto at = [&](std::uint32_t x) { return &thumb.value().pixels[(std::size_t{21} * 63 + x) * 4]; };
    for (const std::uint32_t x : {20u, 31u, 42u}) {
      EXPECT_GT(at(x)[2], 200) << x << " is blue";
      EXPECT_LT(at(x)[0], 60) << x;
    }
    EXPECT_GT(at(1)[0], 150) << "the red edge";
    EXPECT_GT(at(61)[0], 150) << "the red edge";
  }
}

TEST(ThumbnailDecode, RefusesWhatIsNoPicture) {
  testing::TempFolder folder;
  testing::write_bytes(folder / L"fake.png", "MZ not a picture");
  EXPECT_FALSE(decode_thumbnail(folder / L"fake.png", {50, 33}));
  EXPECT_FALSE(decode_thumbnail(folder / L"missing.png", {50, 33}));
  ASSERT_TRUE(core::write_image_file(folder / L"ok.png", true, wide_bands(), format(core::ImageFormat::Png)));
  EXPECT_FALSE(decode_thumbnail(folder / L"ok.png", {0, 33}));
}

// The real pool: results come back through the UI thread's executor, the failures too.
TEST(ThumbnailJobs, ResultsComeBackOnTheUiThread) {
  testing::TempFolder folder;
  ASSERT_TRUE(core::write_image_file(folder / L"a.png", true, wide_bands(), format(core::ImageFormat::Png)));
  ui::FakeUiThread ui_thread;
  ui::BackgroundPool pool(4);
  int redraws = 0;
  const std::shared_ptr<Thumbnails> thumbnails =
      Thumbnails::create(thumbnails_on_pool(pool, ui_thread.executor), [&] { ++redraws; });
  const ThumbnailKey good{folder / L"a.png", {50, 33}};
  const ThumbnailKey bad{folder / L"none.png", {50, 33}};
  EXPECT_EQ(thumbnails->get(good), nullptr);
  EXPECT_EQ(thumbnails->get(bad), nullptr);
  while (redraws < 2 && ui_thread.run_next() > 0) {
  }
  EXPECT_EQ(redraws, 2);
  EXPECT_EQ(thumbnails->in_flight(), 0u);
  ASSERT_NE(thumbnails->get(good), nullptr);
  EXPECT_EQ(thumbnails->get(good)->pixels.width, 50u);
  EXPECT_EQ(thumbnails->get(bad), nullptr);
}

}  // namespace
}  // namespace nesk::studio::panel
