/*
 * Exercises the panel's record button end to end on the subclassed test window. click passes
 * toggle_shortcut_recording the field, the slot for the running recording task, the status line,
 * the settings and the registered hotkey {6, 0x34}, together with a focus callback and an outcome
 * callback. settle pumps the window queue, then runs task steps until an outcome arrives. The
 * cases cover a click with no subclass, typed keys, a second click that cancels, and the
 * resident's hotkey forwarded by id.
 */
#include "studio/shortcut/recording_toggle.h"

#include <gtest/gtest.h>

#include "studio/shortcut/panel_window_fixture.h"
#include "tray/hotkey.h"
#include "ui/fake_ui_thread.h"

namespace nesk::studio::shortcut {
namespace {

core::Settings english() {
  core::Settings settings;
  settings.language = core::Language::En;
  return settings;
}

// The panel's fields the click touches, and the outcomes its recording task delivered.
class RecordingToggle : public PanelSubclass {
 protected:
  // The outcome callback resets the task slot before storing the key, which mirrors the panel
  // dropping its task once the outcome is delivered.
  void click() {
    toggle_shortcut_recording({field_, recording_, status_, settings_, core::Hotkey{6, 0x34}}, ui_.executor,
                              [this] { ++focused_; },
                              [this](RecordedKey key) {
                                recording_.reset();
                                outcomes_.push_back(key);
                              });
  }
  // Lets the message queue and the task's steps run until an outcome arrived.
  void settle() {
    dispatch_pending();
    // At most three steps are run, so a recording that never ends leaves outcomes_ empty instead
    // of looping.
    for (int i = 0; i < 3 && outcomes_.empty(); ++i) ui_.run_next();
  }

  ui::FakeUiThread ui_;
  std::optional<ui::UiTask> recording_;
  // The status starts with text so a case can see it cleared when recording starts, or replaced by
  // an error.
  ui::StatusLine status_{std::string("Shortcut saved")};
  core::Settings settings_ = english();
  int focused_ = 0;
  std::vector<RecordedKey> outcomes_;
};

TEST_F(RecordingToggle, WithoutTheSubclassTheClickSaysSo) {
  // Without the field there is nothing to record through: the status reports it, no task is kept
  // and focus is not requested.
  field_.reset();
  click();
  EXPECT_EQ(status_, "Could not start recording the shortcut");
  EXPECT_FALSE(recording_);
  EXPECT_EQ(focused_, 0);
}

TEST_F(RecordingToggle, AClickStartsARecordingThatTheTypedKeysEnd) {
  click();
  EXPECT_TRUE(recording_);
  EXPECT_FALSE(status_);
  EXPECT_EQ(focused_, 1);
  EXPECT_TRUE(recording_property(window_));

  set_keys_down({VK_CONTROL, VK_SHIFT});
  PostMessageW(window_, WM_KEYDOWN, 'S', 0);
  settle();
  EXPECT_EQ(outcomes_, std::vector<RecordedKey>({core::Hotkey{6, 0x53}}));
  EXPECT_FALSE(recording_);
  EXPECT_FALSE(recording_property(window_));
}

TEST_F(RecordingToggle, ASecondClickCancels) {
  click();
  // The second click ends the running recording and does not start a new one. The property is
  // removed at once, focus is requested only once, and the empty outcome arrives after settling.
  click();
  EXPECT_FALSE(recording_property(window_));
  settle();
  EXPECT_EQ(outcomes_, std::vector<RecordedKey>{std::nullopt});
  EXPECT_EQ(focused_, 1);
}

TEST_F(RecordingToggle, TheResidentForwardsItsHotkeyToTheRecordingPanelOnly) {
  tray::ResidentState resident;
  resident.registered_hotkey = tray::RegisteredHotkey{1, 6, 0x34};
  resident.panel_slot = tray::StudioSlot{.hwnd = window_, .pid = GetCurrentProcessId(), .state = tray::SlotState::Running};
  click();
  // Id 2 differs from the registered id 1, so nothing is forwarded and the recording goes on.
  tray::on_hotkey(nullptr, resident, 2);  // a replaced id
  dispatch_pending();
  EXPECT_TRUE(outcomes_.empty());
  EXPECT_TRUE(recording_property(window_));

  tray::on_hotkey(nullptr, resident, 1);
  settle();
  EXPECT_EQ(outcomes_, std::vector<RecordedKey>({core::Hotkey{6, 0x34}}));
  EXPECT_FALSE(resident.capture_pending) << "a forwarded press starts no capture";
}

}  // namespace
}  // namespace nesk::studio::shortcut
