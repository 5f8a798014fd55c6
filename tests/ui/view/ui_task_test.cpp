/*
 * Drives UI coroutines on a fake UI thread whose run_next runs posted steps one at a time. The
 * tests cover a task waiting on a signal channel, a task owned by a view, a one-shot value and
 * work handed to a background pool. Each test counts how often a task resumes and what it
 * received.
 */
#include "ui/view/ui_task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "fake_ui_thread.h"
#include "ui/view/one_shot.h"
#include "ui/view/signal_channel.h"
#include "ui/view/task.h"
#include "ui/view/view.h"

namespace nesk::ui {
namespace {

using namespace std::chrono_literals;

// Resumes once per wake from next(). A false result means the sender is gone, which ends the loop
// and marks ended.
UiTask count_signals(SignalReceiver receiver, int& woken, bool& ended) {
  for (;;) {
    const bool signalled = co_await receiver.next();
    if (!signalled) break;
    ++woken;
  }
  ended = true;
}

TEST(UiTasks, AwaitingASignalResumesOncePerBurstAndEndsWhenTheSenderGoes) {
  FakeUiThread ui;
  auto [sender, receiver] = make_signal_channel();
  int woken = 0;
  bool ended = false;
  UiTask task = spawn(ui.executor, count_signals(std::move(receiver), woken, ended));
  ASSERT_EQ(ui.run_next(), 1);  // the first step runs up to the wait
  EXPECT_EQ(woken, 0);

  std::thread burst([&sender = sender] {
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sender.signal());
  });
  burst.join();
  // The five signals sent before this step coalesce into a single resume, so woken is 1 and
  // nothing more is pending.
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_EQ(woken, 1);
  EXPECT_EQ(ui.executor.run_pending(), 0) << "a burst wakes the task once";

  std::thread([&sender = sender] { sender.signal(); }).join();
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_EQ(woken, 2);

  { SignalSender gone = std::move(sender); }
  // Destroying the sender inside the block wakes the task with false, so it ends and done() holds.
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(task.done());
}

TEST(UiTasks, ATaskDroppedWithItsViewNeverResumes) {
  struct Panel {
    int requests = 0;
    UiTask settings_requests;
  };
  FakeUiThread ui;
  ViewRegistry registry;
  std::optional<View<Panel>> panel = View<Panel>::make(registry);
  auto [sender, receiver] = make_signal_channel();
  int resumed = 0;
  (*panel)->settings_requests = spawn(
      ui.executor, [](SignalReceiver r, WeakView<Panel> weak, int& count) -> UiTask {
        for (;;) {
          const bool signalled = co_await r.next();
          if (!signalled) break;
          ++count;
          (void)weak.update([](Panel& p, ViewContext&) { ++p.requests; });
        }
      }(std::move(receiver), panel->downgrade(), resumed));
  ASSERT_EQ(ui.run_next(), 1);
  sender.signal();
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_EQ((*panel)->requests, 1);

  sender.signal();  // the wake-up is posted...
  panel.reset();    // ...but the view and its task go before the UI thread runs it
  // The posted wake-up finds its task destroyed with the panel and resumes nothing. A later signal
  // has no one to wake either, so resumed stays 1.
  ui.executor.run_pending();
  sender.signal();
  ui.executor.run_pending();
  EXPECT_EQ(resumed, 1);
}

// The outer optional shows that the task resumed. The inner one holds the sent value, or nullopt
// when the sender ended unsent.
UiTask await_shot(OneShotReceiver<int> receiver, std::optional<std::optional<int>>& got) {
  got = co_await receiver.value();
}

TEST(UiTasks, AOneShotGivesItsValueOrNoneWhenTheSenderWentUnsent) {
  FakeUiThread ui;
  for (const bool send : {true, false}) {
    auto [sender, receiver] = make_one_shot<int>();
    std::optional<std::optional<int>> got;
    UiTask task = spawn(ui.executor, await_shot(std::move(receiver), got));
    ASSERT_EQ(ui.run_next(), 1);
    EXPECT_FALSE(got.has_value());
    std::thread([&, s = std::move(sender)]() mutable {
      if (send) s.send(7);
      // Moving the sender into a local ends it inside the thread, after the send if there was one.
      OneShotSender<int> gone = std::move(s);
    }).join();
    ASSERT_EQ(ui.run_next(), 1);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, send ? std::optional<int>(7) : std::nullopt);
  }
}

TEST(UiTasks, ABackgroundJobIsAwaitedWithoutBlockingAndItsExceptionIsAnError) {
  FakeUiThread ui;
  BackgroundPool pool(1);
  std::optional<core::Result<std::string>> picked;
  std::optional<core::Status> failed;
  UiTask task = spawn(ui.executor, [](BackgroundPool& p, auto& picked_out, auto& failed_out) -> UiTask {
    picked_out = co_await in_background(p, [] { return std::string("window"); });
    failed_out = co_await in_background(p, [] { throw std::runtime_error("gone"); });
  }(pool, picked, failed));
  // The first step runs to the first in_background. Each later step resumes the task with one
  // job's result.
  ASSERT_EQ(ui.run_next(), 1);
  ASSERT_EQ(ui.run_next(), 1);
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(picked->value(), "window");
  ASSERT_EQ(ui.run_next(), 1);
  ASSERT_TRUE(failed.has_value());
  // The job's exception reaches the task as an error Status rather than escaping, with its message
  // after a fixed prefix.
  EXPECT_EQ(failed->error().full_text(), "Background work failed: gone");
  EXPECT_TRUE(task.done());
}

}  // namespace
}  // namespace nesk::ui
