/*
 * Drives the panel subclass on a real hidden window of this thread. Messages are posted,
 * dispatch_pending pumps the queue, and g_reached shows which messages got past the subclass to
 * the window's own procedure. A recording starts with start_recording. That sets the recording
 * property on the window and returns a one-shot receiver. The receiver is then polled without
 * waiting. It yields an empty optional while nothing was sent, CANCELLED when the recording ended
 * without a key, and the recorded combination otherwise. Further cases cover settings wake-ups,
 * losing activation, and what happens to the shared cell when the window is destroyed.
 */
#include "studio/shortcut/panel_subclass.h"

#include <gtest/gtest.h>

#include "studio/shortcut/panel_window_fixture.h"
#include "studio/shortcut/shortcut_tasks.h"
#include "ui/fake_ui_thread.h"

namespace nesk::studio::shortcut {
namespace {

TEST_F(PanelSubclass, ABurstOfSettingsRequestsWakesThePanelOnce) {
  // Three requests are posted before any dispatch, yet the wake channel yields only one signal. A
  // burst is coalesced into a single wake-up.
  for (int i = 0; i < 3; ++i) PostMessageW(window_, core::MSG_SETTINGS, 0, 0);
  dispatch_pending();
  EXPECT_TRUE(field_->wake_receiver.try_take());
  EXPECT_FALSE(field_->wake_receiver.try_take());
  // A sent request is answered with 1 by the subclass itself, and neither request form reaches the
  // window procedure.
  EXPECT_EQ(SendMessageW(window_, core::MSG_SETTINGS, 0, 0), 1);
  EXPECT_TRUE(g_reached.empty()) << "the request is answered by the subclass alone";
}

TEST_F(PanelSubclass, TypedKeysRecordTheirCombinationWhileTheWindowCarriesTheProperty) {
  // The registered hotkey passed here is the one a forwarded press must match. It plays no part in
  // the typed keys below.
  auto receiver = start_recording(*field_, core::Hotkey{0, 0x2C});
  EXPECT_TRUE(recording_property(window_));
  // The subclass reads modifiers from the thread's keyboard state. With Ctrl and Shift down the
  // combination gets bits 2 + 4 = 6, and 'S' is key 0x53.
  set_keys_down({VK_CONTROL, VK_SHIFT});
  EXPECT_FALSE(post(receiver, {{WM_KEYDOWN, VK_SHIFT, 0}, {WM_KEYDOWN, VK_CONTROL, 0}, {WM_KEYUP, 'Q', 0}}))
      << "modifiers and a stray release go on recording";
  EXPECT_TRUE(recording_property(window_));
  EXPECT_EQ(post(receiver, {{WM_KEYDOWN, 'S', 0}}), RecordedKey(core::Hotkey{6, 0x53}));
  EXPECT_FALSE(recording_property(window_));
  EXPECT_TRUE(g_reached.empty()) << "the framework saw none of the recorded keys";

  // Once the recording has ended and the property is gone, the subclass lets key messages through
  // again.
  post(receiver, {{WM_KEYDOWN, 'S', 0}});
  EXPECT_EQ(g_reached, std::vector<UINT>{WM_KEYDOWN}) << "after the recording keys pass again";
}

TEST_F(PanelSubclass, PrintScreenIsRecordedFromItsRelease) {
  auto receiver = start_recording(*field_, std::nullopt);
  // Print Screen is taken from its release, so a lone WM_KEYUP of VK_SNAPSHOT ends the recording
  // with modifiers 0 and key 0x2C.
  EXPECT_EQ(post(receiver, {{WM_KEYUP, VK_SNAPSHOT, 0}}), RecordedKey(core::Hotkey{0, 0x2C}));
}

TEST_F(PanelSubclass, EscapeAndLossOfFocusCancel) {
  // Escape, losing focus and cancel mode each end the recording with CANCELLED and remove the
  // property. Only the key message needs a wparam.
  for (const UINT message : {UINT{WM_KEYDOWN}, UINT{WM_KILLFOCUS}, UINT{WM_CANCELMODE}}) {
    auto receiver = start_recording(*field_, std::nullopt);
    const WPARAM wparam = message == WM_KEYDOWN ? VK_ESCAPE : 0;
    EXPECT_EQ(post(receiver, {{message, wparam, 0}}), CANCELLED) << message;
    EXPECT_FALSE(recording_property(window_));
  }
}

TEST_F(PanelSubclass, OnlyTheRegisteredHotkeyIsTakenFromTheResident) {
  auto receiver = start_recording(*field_, core::Hotkey{6, 0x34});
  // The resident's forwarded press carries modifiers in wparam and key in lparam. Modifiers 2 and
  // 0x16 differ from the registered 6, so both are dropped.
  EXPECT_FALSE(post(receiver, {{core::MSG_RECORDING_HOTKEY, 2, 0x34}, {core::MSG_RECORDING_HOTKEY, 0x16, 0x34}}));
  EXPECT_TRUE(recording_property(window_)) << "a forged pair is ignored and the recording goes on";
  EXPECT_EQ(post(receiver, {{core::MSG_RECORDING_HOTKEY, 6, 0x34}}), RecordedKey(core::Hotkey{6, 0x34}));
  EXPECT_TRUE(g_reached.empty());
}

TEST_F(PanelSubclass, ANewRecordingCancelsThePreviousOne) {
  // Starting again closes the first receiver's sender without sending, so the first reads as an
  // empty optional rather than CANCELLED.
  auto first = start_recording(*field_, std::nullopt);
  auto second = start_recording(*field_, std::nullopt);
  EXPECT_EQ(first.receive_for(std::chrono::milliseconds(0)), std::nullopt) << "closed unsent";
  // Finishing with an empty key delivers CANCELLED to the second receiver and clears the property.
  finish_recording(window_, *field_->cell, std::nullopt);
  EXPECT_EQ(second.receive_for(std::chrono::milliseconds(0)), CANCELLED);
  EXPECT_FALSE(recording_property(window_));
}

TEST_F(PanelSubclass, LosingTheActivationToTheStudiosOwnWindowKeepsThePanel) {
  // The sibling uses the test window class of this same process, so it counts as one of the
  // studio's own windows.
  const HWND sibling = CreateWindowExW(0, L"nesk.shortcut.test", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
  SendMessageW(window_, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(sibling));
  dispatch_pending();
  EXPECT_FALSE(GetPropW(window_, core::CLOSING_PROPERTY));
  EXPECT_TRUE(g_reached.empty());
  DestroyWindow(sibling);
}

TEST_F(PanelSubclass, LosingTheActivationElsewhereMarksThePanelClosingAndClosesIt) {
  // No resident runs here, so there is no icon to have been clicked.
  SendMessageW(window_, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_TRUE(GetPropW(window_, core::CLOSING_PROPERTY));
  dispatch_pending();
  EXPECT_EQ(g_reached, std::vector<UINT>{WM_CLOSE});
}

TEST_F(PanelSubclass, DestroyingTheWindowCancelsTheRecordingAndLetsTheCellGo) {
  ui::FakeUiThread ui;
  // The settings request task holds the wake receiver. The first run_next starts it, and it then
  // waits on the channel.
  ui::UiTask requests = spawn(ui.executor, settings_request_task(field_->wake_receiver, [] { return true; }));
  ASSERT_EQ(ui.run_next(), 1);
  auto receiver = start_recording(*field_, std::nullopt);
  // The cell is held by the field and by the subclass attached to the window.
  ASSERT_EQ(field_->cell.use_count(), 2) << "the panel's and the subclass's";

  // Nulling window_ keeps TearDown from destroying the window a second time.
  DestroyWindow(std::exchange(window_, nullptr));
  EXPECT_EQ(receiver.receive_for(std::chrono::milliseconds(0)), CANCELLED);
  EXPECT_EQ(field_->cell.use_count(), 1) << "the subclass let go";
  EXPECT_FALSE(requests.done());

  // Dropping the field releases the last holder of the wake channel. The waiting task then sees
  // the channel closed and ends on its next step.
  field_.reset();
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_TRUE(requests.done()) << "the wake-up channel closed with the last holder";
}

TEST(AttachShortcutField, AWindowlessPanelGetsTheError) {
  // A null window cannot be subclassed, so attaching fails with this message instead of yielding a
  // field.
  const auto field = attach_shortcut_field(nullptr);
  ASSERT_FALSE(field.ok());
  EXPECT_EQ(field.error().message, "Could not attach the shortcut field");
}

}  // namespace
}  // namespace nesk::studio::shortcut
