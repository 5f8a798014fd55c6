/*
 * Tests reading one frame from a capture session, both through capture_window and by calling
 * start_capture_session and read_frame directly on a kept device. The fake counts frames taken and
 * closed, sessions and pools closed, and handlers removed. The tests check those counts after
 * successes and failures alike, so every path must release what it built. The cases cover content
 * that matches, exceeds or falls short of the texture, empty content, a missing frame, a wait that
 * times out or ends early, and a failing allocation.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "capture_fixture.h"
#include "failing_allocation.h"
#include "studio/capture/capture_readback.h"
#include "studio/capture/desktop_capture.h"

namespace nesk::studio {
namespace {

using testing::FakeItemScript;

class ReadFrameTest : public CaptureTest {};

TEST_F(ReadFrameTest, ConvertsAnOddWidthFrameToRgba) {
  // The result is packed with no row padding: 37 x 23 x 4 bytes, with width 37 being odd.
  const HWND window = script_window(FakeItemScript::sized(37, 23, 5));
  core::Result<core::Bitmap> picture = capture_window(window, false, fake.platform());
  ASSERT_TRUE(picture.ok()) << picture.error().full_text();
  EXPECT_EQ(picture.value().width, 37u);
  EXPECT_EQ(picture.value().height, 23u);
  EXPECT_EQ(picture.value().pixels.size(), 37u * 23u * 4u);
  EXPECT_TRUE(shows_pattern(picture.value(), 5));
  // One frame is taken, and the frame, session, pool and arrival handler are each released once.
  EXPECT_EQ(fake.frames_taken.load(), 1);
  EXPECT_EQ(fake.frames_closed.load(), 1);
  EXPECT_EQ(fake.sessions_closed.load(), 1);
  EXPECT_EQ(fake.pools_closed.load(), 1);
  EXPECT_EQ(fake.handlers_removed.load(), 1);
}

TEST_F(ReadFrameTest, ContentLargerThanTheTextureIsClippedToTheTexture) {
  FakeItemScript script = FakeItemScript::sized(40, 30, 9);
  // Content of 55x31 exceeds the 40x30 texture on both axes, so each axis is clamped to the
  // texture size.
  script.content_width = 55;
  script.content_height = 31;
  core::Result<core::Bitmap> picture = capture_window(script_window(script), false, fake.platform());
  ASSERT_TRUE(picture.ok()) << picture.error().full_text();
  EXPECT_EQ(picture.value().width, 40u);
  EXPECT_EQ(picture.value().height, 30u);
  EXPECT_TRUE(shows_pattern(picture.value(), 9));
}

TEST_F(ReadFrameTest, ContentSmallerThanTheTextureCopiesOnlyTheContentFromTheTopLeft) {
  // Each copied row is shorter than the texture row: the rest of every source row is skipped.
  FakeItemScript script = FakeItemScript::sized(64, 48, 3);
  // Content of 21x17 inside a 64x48 texture gives a 21x17 picture, taken from the texture's
  // top-left corner.
  script.content_width = 21;
  script.content_height = 17;
  core::Result<core::Bitmap> picture = capture_window(script_window(script), false, fake.platform());
  ASSERT_TRUE(picture.ok()) << picture.error().full_text();
  EXPECT_EQ(picture.value().width, 21u);
  EXPECT_EQ(picture.value().height, 17u);
  EXPECT_TRUE(shows_pattern(picture.value(), 3));
}

TEST_F(ReadFrameTest, ZeroOrNegativeContentIsAnEmptyFrame) {
  FakeItemScript script = FakeItemScript::sized(16, 16);
  // A negative content width fails as an empty frame, yet the frame that was taken and the session
  // are still closed.
  script.content_width = -4;
  core::Result<core::Bitmap> picture = capture_window(script_window(script), false, fake.platform());
  ASSERT_FALSE(picture.ok());
  EXPECT_EQ(picture.error().full_text(), "Empty frame");
  EXPECT_EQ(fake.frames_closed.load(), 1);
  EXPECT_EQ(fake.sessions_closed.load(), 1);
}

TEST_F(ReadFrameTest, NoFrameWithinTheTimeoutClosesTheSession) {
  FakeItemScript script = FakeItemScript::sized(8, 8);
  // No frame ever arrives, so the read waits out its timeout. The bounds below accept roughly 1.8
  // to 4 seconds, and the session and pool must still close although no frame was taken.
  script.arrivals = 0;
  const auto start = std::chrono::steady_clock::now();
  core::Result<core::Bitmap> picture = capture_window(script_window(script), false, fake.platform());
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(picture.ok());
  EXPECT_EQ(picture.error().full_text(), "No frame received from Windows: timed out waiting on channel");
  EXPECT_GE(waited, std::chrono::milliseconds(1790));
  EXPECT_LT(waited, std::chrono::milliseconds(4000));
  EXPECT_EQ(fake.frames_taken.load(), 0);
  EXPECT_EQ(fake.sessions_closed.load(), 1);
  EXPECT_EQ(fake.pools_closed.load(), 1);
}

TEST_F(ReadFrameTest, AHandlerReleasedUnusedEndsTheWaitAtOnce) {
  FakeItemScript script = FakeItemScript::sized(8, 8);
  // The fake releases the arrival handler without calling it. The wait must notice the closed
  // sending half and return well before the timeout.
  script.drop_handler = true;
  const auto start = std::chrono::steady_clock::now();
  core::Result<core::Bitmap> picture = capture_window(script_window(script), false, fake.platform());
  ASSERT_FALSE(picture.ok());
  EXPECT_EQ(picture.error().full_text(),
            "No frame received from Windows: channel is empty and sending half is closed");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_EQ(fake.sessions_closed.load(), 1);
}

TEST_F(ReadFrameTest, ManyArrivalsCoalesceIntoOneRead) {
  FakeItemScript script = FakeItemScript::sized(12, 7, 1);
  // Six arrival notifications still lead to a single frame taken, so extra notifications cause no
  // extra reads.
  script.arrivals = 6;
  core::Result<core::Bitmap> picture = capture_window(script_window(script), false, fake.platform());
  ASSERT_TRUE(picture.ok()) << picture.error().full_text();
  EXPECT_TRUE(shows_pattern(picture.value(), 1));
  EXPECT_EQ(fake.frames_taken.load(), 1);
}

TEST_F(ReadFrameTest, ASuccessWithoutAFrameIsAnError) {
  FakeItemScript script = FakeItemScript::sized(8, 8);
  // TryGetNextFrame succeeds but yields nothing. This is an error, and the session is still
  // closed.
  script.frame_missing = true;
  core::Result<core::Bitmap> picture = capture_window(script_window(script), false, fake.platform());
  ASSERT_FALSE(picture.ok());
  EXPECT_EQ(picture.error().full_text(), "TryGetNextFrame returned no frame");
  EXPECT_EQ(fake.sessions_closed.load(), 1);
}

TEST_F(ReadFrameTest, APictureTooLargeForMemoryIsAnErrorAndReleasesEverything) {
  // Content one column narrower than the texture, so that only the picture has this size.
  FakeItemScript script = FakeItemScript::sized(300, 200, 4);
  // 299 x 200 x 4 bytes is the size of the picture alone, because the texture is 300 wide and its
  // row buffers differ in size.
  script.content_width = 299;
  const HWND window = script_window(script);
  // Result needs a value up front. This placeholder error is overwritten by the call.
  core::Result<core::Bitmap> picture = core::Error{"not run", {}};
  {
    // Allocations of exactly that byte count fail inside this scope. The read must turn the
    // failure into an error value rather than let it throw.
    testing::FailingAllocation no_room(299 * 200 * 4);
    EXPECT_NO_THROW(picture = capture_window(window, false, fake.platform()));
    // failed() confirms that an allocation of that size was actually requested, so the error below
    // comes from it.
    EXPECT_TRUE(no_room.failed());
  }
  ASSERT_FALSE(picture.ok());
  EXPECT_EQ(picture.error().full_text(), "Not enough memory for the frame");
  EXPECT_EQ(fake.frames_closed.load(), 1);
  EXPECT_EQ(fake.sessions_closed.load(), 1);
  EXPECT_EQ(fake.pools_closed.load(), 1);

  // The staging texture was unmapped and the device serves the next grab.
  core::Result<core::Bitmap> again = capture_window(window, false, fake.platform());
  ASSERT_TRUE(again.ok()) << again.error().full_text();
  EXPECT_TRUE(shows_pattern(again.value(), 4));
}

TEST_F(ReadFrameTest, LeavesTheDeviceUsable) {
  const HWND window = script_window(FakeItemScript::sized(9, 9, 2));
  // The device is created once and reused across two rounds. Each round builds its own item and
  // session, so the second round shows the first left the device working.
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_TRUE(device.ok()) << device.error().full_text();
  for (int round = 0; round < 2; ++round) {
    core::ComPtr<IGraphicsCaptureItemInterop> interop;
    // Each round asks the fake for the item interop factory and creates a window item, the same
    // steps capture_window needs before it starts a session.
    ASSERT_EQ(fake.platform().activation_factory(GRAPHICS_CAPTURE_ITEM_CLASS, __uuidof(IGraphicsCaptureItemInterop),
                                                 interop.put_void()),
              S_OK);
    core::ComPtr<IGraphicsCaptureItem> item;
    ASSERT_EQ(interop->CreateForWindow(window, __uuidof(IGraphicsCaptureItem), item.put_void()), S_OK);
    // The item is moved into start_capture_session and the session is moved into read_frame, so
    // ownership passes on at each step while the device stays with the test.
    core::Result<CaptureSession> session = start_capture_session(device.value(), std::move(item), false, fake.platform());
    ASSERT_TRUE(session.ok()) << session.error().full_text();
    // read_frame takes the device separately from the session, which is what lets one device serve
    // several sessions.
    core::Result<core::Bitmap> picture = read_frame(std::move(session.value()), device.value());
    ASSERT_TRUE(picture.ok()) << picture.error().full_text();
    EXPECT_TRUE(shows_pattern(picture.value(), 2));
  }
}

}  // namespace
}  // namespace nesk::studio
