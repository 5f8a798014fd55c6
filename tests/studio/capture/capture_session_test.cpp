/*
 * Tests starting and closing capture sessions through a fixture that creates the device and window
 * item by hand and then calls start_capture_session. The fixture keeps the device as a member. Its
 * TearDown resets that device before the base teardown counts live capture objects, so the kept
 * device is not reported as a leak. The tests check the cursor flag handed to the fake, and which
 * of the session, pool and handler get closed on each failure path.
 */
#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "studio/capture/capture_session.h"
#include "studio/capture/desktop_capture.h"

namespace nesk::studio {
namespace {

using testing::FakeItemScript;

// Each start() call replaces the kept device, so a test can start several sessions in turn.
class CaptureSessionTest : public CaptureTest {
 protected:
  // A started session for the window item of `script`, on a device that `device` keeps.
  core::Result<CaptureSession> start(const FakeItemScript& script, bool cursor) {
    const HWND window = script_window(script);
    core::Result<CaptureDevice> created = create_capture_device(fake.platform());
    // A device failure is returned as the session error before any item is made.
    if (!created) return created.error();
    // The device must stay alive as long as the session started on it, so it is held by the
    // fixture rather than as a local.
    device = std::move(created.value());
    core::ComPtr<IGraphicsCaptureItemInterop> interop;
    fake.platform().activation_factory(GRAPHICS_CAPTURE_ITEM_CLASS, __uuidof(IGraphicsCaptureItemInterop),
                                       interop.put_void());
    core::ComPtr<IGraphicsCaptureItem> item;
    interop->CreateForWindow(window, __uuidof(IGraphicsCaptureItem), item.put_void());
    return start_capture_session(device, std::move(item), cursor, fake.platform());
  }

  void TearDown() override {
    // The device is released before the base check, which expects the live object count to be back
    // at its SetUp value.
    device = CaptureDevice{};
    CaptureTest::TearDown();
  }

  CaptureDevice device;
};

TEST_F(CaptureSessionTest, TheCursorFlagIsSetEitherWay) {
  {
    // Two sessions start in one scope, and the fake records each cursor flag in order.
    core::Result<CaptureSession> with_cursor = start(FakeItemScript::sized(4, 4), true);
    ASSERT_TRUE(with_cursor.ok()) << with_cursor.error().full_text();
    core::Result<CaptureSession> without = start(FakeItemScript::sized(4, 4), false);
    ASSERT_TRUE(without.ok()) << without.error().full_text();
  }
  // The flags come out as true then false, so false is actually passed and not just left unset.
  EXPECT_EQ(fake.cursor_flags, (std::vector<bool>{true, false}));
}

TEST_F(CaptureSessionTest, ADroppedUnreadSessionIsClosed) {
  {
    // The session is never read. Leaving this scope destroys it.
    core::Result<CaptureSession> session = start(FakeItemScript::sized(4, 4), false);
    ASSERT_TRUE(session.ok()) << session.error().full_text();
    EXPECT_EQ(fake.sessions_started.load(), 1);
    EXPECT_EQ(fake.sessions_closed.load(), 0);
  }
  // Destroying the unread session closes it once, removes its handler and closes its pool.
  EXPECT_EQ(fake.sessions_closed.load(), 1);
  EXPECT_EQ(fake.handlers_removed.load(), 1);
  EXPECT_EQ(fake.pools_closed.load(), 1);
}

TEST_F(CaptureSessionTest, MissingCursorSettingFailsBeforeStarting) {
  FakeItemScript script = FakeItemScript::sized(4, 4);
  // Without the cursor setting interface the query fails with E_NOINTERFACE, before the session
  // starts.
  script.cursor_interface = false;
  core::Result<CaptureSession> session = start(script, false);
  ASSERT_FALSE(session.ok());
  EXPECT_EQ(session.error().full_text(), hresult_error(E_NOINTERFACE).full_text());
  // The start count is 0, so the failure comes before the start step.
  EXPECT_EQ(fake.sessions_started.load(), 0);
  // Only released: nothing was started, so nothing is closed.
  EXPECT_EQ(fake.sessions_closed.load(), 0);
}

TEST_F(CaptureSessionTest, FailingStartClosesWhatWasBuilt) {
  FakeItemScript script = FakeItemScript::sized(4, 4);
  // Start fails after the pool, handler and session exist, so each of them is closed once.
  script.start_result = E_ACCESSDENIED;
  core::Result<CaptureSession> session = start(script, false);
  ASSERT_FALSE(session.ok());
  EXPECT_EQ(session.error().full_text(), hresult_error(E_ACCESSDENIED).full_text());
  EXPECT_EQ(fake.sessions_closed.load(), 1);
  EXPECT_EQ(fake.handlers_removed.load(), 1);
  EXPECT_EQ(fake.pools_closed.load(), 1);
}

TEST_F(CaptureSessionTest, FramePoolFactoryFailureIsItsError) {
  // Only the frame pool factory fails, and its HRESULT becomes the session error.
  fake.factory_results[CAPTURE_FRAME_POOL_CLASS] = E_OUTOFMEMORY;
  core::Result<CaptureSession> session = start(FakeItemScript::sized(4, 4), false);
  ASSERT_FALSE(session.ok());
  EXPECT_EQ(session.error().full_text(), hresult_error(E_OUTOFMEMORY).full_text());
}

TEST_F(CaptureSessionTest, AnEmptyItemCannotGetAPool) {
  // An item of size 0x0 makes pool creation fail with E_INVALIDARG, and that HRESULT is returned.
  core::Result<CaptureSession> session = start(FakeItemScript::sized(0, 0), false);
  ASSERT_FALSE(session.ok());
  EXPECT_EQ(session.error().full_text(), hresult_error(E_INVALIDARG).full_text());
}

TEST_F(CaptureSessionTest, ClosingTwiceIsHarmless) {
  core::Result<CaptureSession> session = start(FakeItemScript::sized(4, 4), false);
  ASSERT_TRUE(session.ok());
  // The second close finds nothing left to close, so the session and the pool each stay at one
  // close.
  close_capture_session(session.value());
  close_capture_session(session.value());
  EXPECT_EQ(fake.sessions_closed.load(), 1);
  EXPECT_EQ(fake.pools_closed.load(), 1);
}

}  // namespace
}  // namespace nesk::studio
