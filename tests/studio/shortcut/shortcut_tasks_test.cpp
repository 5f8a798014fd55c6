/*
 * Checks the two coroutine tasks that connect the panel to its window subclass, run on a fake UI
 * thread. recording_task waits on a one-shot receiver, ends, and only then posts the outcome
 * through the executor's poster. The panel's callback therefore sees the task done and may drop
 * it. A dropped sender counts as an empty outcome, and a dropped task delivers nothing.
 * settings_request_task wakes once per burst of signals and calls its callback. It ends when the
 * callback returns false or the channel closes.
 */
#include "studio/shortcut/shortcut_tasks.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/fake_ui_thread.h"

namespace nesk::studio::shortcut {
namespace {

// The panel's side: it keeps the recording task and drops it when the outcome arrives.
struct RecordingPanel {
  // The task is kept here and cleared from inside the outcome callback, the pattern the first test
  // checks.
  ui::UiTask recording;
  std::vector<RecordedKey> outcomes;
};

TEST(RecordingTask, TheOutcomeArrivesAfterTheTaskEndedSoThePanelMayDropIt) {
  const RecordedKey cases[] = {core::Hotkey{6, 0x53}, std::nullopt};
  for (const RecordedKey& typed : cases) {
    ui::FakeUiThread ui;
    RecordingPanel panel;
    auto [sender, receiver] = ui::make_one_shot<RecordedKey>();
    panel.recording = spawn(ui.executor, recording_task(std::move(receiver), ui.executor.poster(), [&](RecordedKey key) {
                              EXPECT_TRUE(panel.recording.done());
                              panel.recording = {};
                              panel.outcomes.push_back(key);
                            }));
    // The first step runs the task until it waits on the receiver.
    ASSERT_EQ(ui.run_next(), 1);
    sender.send(typed);
    // The second step ends the task and posts the outcome. The later run_pending hands it to the
    // callback.
    ASSERT_EQ(ui.run_next(), 1);  // the task ends and posts the outcome
    ui.executor.run_pending();
    ASSERT_EQ(panel.outcomes.size(), 1u);
    EXPECT_EQ(panel.outcomes[0], typed);
  }
}

TEST(RecordingTask, ADroppedSenderCountsAsCancelled) {
  ui::FakeUiThread ui;
  std::vector<RecordedKey> outcomes;
  std::optional<ui::OneShotSender<RecordedKey>> sender;
  auto [shot_sender, receiver] = ui::make_one_shot<RecordedKey>();
  sender.emplace(std::move(shot_sender));
  ui::UiTask task = spawn(ui.executor, recording_task(std::move(receiver), ui.executor.poster(),
                                                     [&](RecordedKey key) { outcomes.push_back(key); }));
  ASSERT_EQ(ui.run_next(), 1);
  // Dropping the sender without sending wakes the task with an empty outcome, as for a cancel.
  sender.reset();
  ASSERT_EQ(ui.run_next(), 1);
  ui.executor.run_pending();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0]);
}

TEST(RecordingTask, APanelThatDropsTheTaskHearsNothing) {
  // Dropped while waiting, or after the outcome came but before it was handed on.
  for (const int drains_before_drop : {0, 1}) {
    ui::FakeUiThread ui;
    int outcomes = 0;
    auto [sender, receiver] = ui::make_one_shot<RecordedKey>();
    ui::UiTask task = spawn(ui.executor, recording_task(std::move(receiver), ui.executor.poster(),
                                                       [&](RecordedKey) { ++outcomes; }));
    ASSERT_EQ(ui.run_next(), 1);
    sender.send(core::Hotkey{6, 0x53});
    for (int i = 0; i < drains_before_drop; ++i) ASSERT_EQ(ui.run_next(), 1);
    EXPECT_EQ(task.done(), drains_before_drop == 1);
    // After the task is dropped, neither drain reaches the callback, even when the outcome was
    // already posted.
    task = {};
    ui.executor.run_pending();
    ui.executor.run_pending();
    EXPECT_EQ(outcomes, 0) << drains_before_drop;
  }
}

TEST(SettingsRequestTask, OneRequestPerBurstUntilThePanelOrTheChannelGoes) {
  ui::FakeUiThread ui;
  auto [sender, receiver] = ui::make_signal_channel();
  int requests = 0;
  bool panel_alive = true;
  ui::UiTask task = spawn(ui.executor, settings_request_task(receiver, [&] {
                            ++requests;
                            return panel_alive;
                          }));
  ASSERT_EQ(ui.run_next(), 1);
  // Three signals before the task's next step produce a single callback. The following run_pending
  // finds nothing more to run.
  for (int i = 0; i < 3; ++i) sender.signal();
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(ui.executor.run_pending(), 0);

  // A false return from the callback ends the task, even though the channel is still open.
  panel_alive = false;
  sender.signal();
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_EQ(requests, 2);
  EXPECT_TRUE(task.done()) << "the task ends with the panel";
}

TEST(SettingsRequestTask, EndsWhenTheChannelCloses) {
  ui::FakeUiThread ui;
  std::optional<ui::SignalSender> sender;
  auto [channel_sender, receiver] = ui::make_signal_channel();
  sender.emplace(std::move(channel_sender));
  int requests = 0;
  // The comma operator counts the call and still returns true, so only the channel's closing can
  // end this task.
  ui::UiTask task = spawn(ui.executor, settings_request_task(receiver, [&] { return ++requests, true; }));
  ASSERT_EQ(ui.run_next(), 1);
  sender.reset();
  // The closed channel ends the task without a single callback.
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_TRUE(task.done());
  EXPECT_EQ(requests, 0);
}

}  // namespace
}  // namespace nesk::studio::shortcut
