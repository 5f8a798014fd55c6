/*
 * Tests run_in_background, which runs a job on a BackgroundPool and posts its result, as a
 * core::Result or core::Status, to a continuation on the ForegroundExecutor. FakeUiThread supplies
 * the executor, and its run_next runs the posted work on the test thread. The tests cover
 * cancellation by dropping the Task, continuations that hold weak views, exceptions mapped to
 * errors, pool sizing, the executor's draining rule, and the SignalChannel and OneShot channels.
 */
#include "ui/view/task.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "ui/view/one_shot.h"
#include "ui/view/signal_channel.h"
#include "ui/view/view.h"
#include "fake_ui_thread.h"

namespace nesk::ui {
namespace {

using namespace std::chrono_literals;

TEST(Tasks, ResultComesBackOnTheUiThread) {
  FakeUiThread ui;
  BackgroundPool pool(2);
  const std::thread::id ui_thread = std::this_thread::get_id();
  std::thread::id job_thread;
  std::optional<int> result;
  const Task task = run_in_background(
      pool, ui.executor,
      [&] {
        job_thread = std::this_thread::get_id();
        return 42;
      },
      [&](core::Result<int> v) {
        // The continuation runs on the test thread, while the job ran on a pool thread (checked
        // below).
        EXPECT_EQ(std::this_thread::get_id(), ui_thread);
        result = v.value();
      });
  // The task stays pending until the UI side runs its continuation.
  EXPECT_TRUE(task.pending());
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_EQ(result, 42);
  EXPECT_NE(job_thread, ui_thread);
}

TEST(Tasks, ADroppedTaskNeverResumes) {
  FakeUiThread ui;
  BackgroundPool pool(1);
  OneShot<bool> gate;
  bool resumed = false;
  std::optional<Task> task = run_in_background(
      pool, ui.executor, [&] { return gate.receive_for(5s).value_or(false); }, [&](core::Result<bool>) { resumed = true; });
  task.reset();  // the view that held it went away while the job ran
  gate.send(true);
  ASSERT_EQ(ui.run_next(), 1);  // the job finished and posted, but its return was cancelled
  EXPECT_FALSE(resumed);
}

TEST(Tasks, AContinuationHoldingAWeakViewDoesNothingOnceTheViewIsGone) {
  struct Editor {
    int windows_picked = 0;
    Task capture;
  };
  FakeUiThread ui;
  BackgroundPool pool(1);
  ViewRegistry registry;
  std::optional<View<Editor>> editor = View<Editor>::make(registry);
  OneShot<bool> gate;
  (*editor)->capture = run_in_background(
      pool, ui.executor, [&] { return std::make_unique<int>(7); },  // move-only results pass
      [weak = editor->downgrade()](core::Result<std::unique_ptr<int>> picked) {
        (void)weak.update([&](Editor& e, ViewContext& cx) {
          e.windows_picked = *picked.value();
          cx.notify();
        });
      });
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_EQ((*editor)->windows_picked, 7);

  (*editor)->capture = run_in_background(
      pool, ui.executor, [&] { return gate.receive_for(5s).value_or(false); },
      [weak = editor->downgrade()](core::Result<bool>) {
        ADD_FAILURE() << "resumed after the view closed";
        (void)weak;
      });
  // The view goes away while the job is held at the gate, so the continuation is still posted but
  // finds no view.
  editor.reset();
  gate.send(true);
  EXPECT_EQ(ui.run_next(), 1);
}

TEST(Tasks, AThrowingJobArrivesAsAnError) {
  FakeUiThread ui;
  BackgroundPool pool(1);
  struct Case {
    std::function<void()> job;
    std::string expected;
  };
  // bad_alloc maps to its own message, a std::exception adds its what() text, and any other thrown
  // value gets the bare message. A void job reports through a Status.
  const Case cases[] = {
      {[] { throw std::bad_alloc(); }, "Not enough memory"},
      {[] { throw std::runtime_error("mapped frame lost"); }, "Background work failed: mapped frame lost"},
      {[] { throw 7; }, "Background work failed"},
  };
  for (const Case& c : cases) {
    std::optional<core::Status> delivered;
    const Task task = run_in_background(pool, ui.executor, c.job, [&](core::Status s) { delivered = std::move(s); });
    ASSERT_EQ(ui.run_next(), 1) << c.expected;
    ASSERT_TRUE(delivered.has_value());
    ASSERT_FALSE(delivered->ok());
    EXPECT_EQ(delivered->error().full_text(), c.expected);
  }

  // A job that answers with its own result passes it on as it is, and the pool goes on.
  std::optional<core::Result<std::string>> answered;
  const Task task = run_in_background(
      pool, ui.executor, []() -> core::Result<std::string> { return core::Error{"Window has closed", {}}; },
      [&](core::Result<std::string> r) { answered = std::move(r); });
  ASSERT_EQ(ui.run_next(), 1);
  ASSERT_TRUE(answered.has_value());
  EXPECT_EQ(answered->error().message, "Window has closed");
}

TEST(Tasks, PoolSizeCopesWithAnUnknownProcessorCount) {
  // Per these rows, an unknown count (0) gives 1 thread, 1 or 2 give 1, and 8 gives 7.
  const std::pair<unsigned, unsigned> cases[] = {{0, 1}, {1, 1}, {2, 1}, {8, 7}};
  for (const auto& [hardware, threads] : cases) EXPECT_EQ(background_thread_count(hardware), threads) << hardware;
}

TEST(Tasks, JobsPostedWhileDrainingWaitForTheNextDrain) {
  ForegroundExecutor executor;
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    // Each run_pending runs only the work queued before it began, so the reposted job waits for
    // the next call.
    executor.post(again);
  };
  executor.post(again);
  EXPECT_EQ(executor.run_pending(), 1);
  EXPECT_EQ(executor.run_pending(), 1);
  EXPECT_EQ(runs, 2);
}

TEST(Tasks, PostingAfterTheExecutorIsGoneIsDropped) {
  std::optional<ForegroundExecutor> executor(std::in_place);
  const ForegroundExecutor::Poster poster = executor->poster();
  executor.reset();
  bool ran = false;
  // A poster that outlives its executor drops the work without running it.
  poster.post([&] { ran = true; });
  EXPECT_FALSE(ran);
}

TEST(Channels, SignalsBeforeTheReaderLooksCountOnce) {
  SignalChannel channel;
  EXPECT_FALSE(channel.try_take());
  channel.signal();
  // Signals before a take collapse into one.
  channel.signal();
  channel.signal();
  EXPECT_TRUE(channel.try_take());
  EXPECT_FALSE(channel.try_take());
  // With nothing pending, the wait times out.
  EXPECT_FALSE(channel.wait_for(1ms));

  // A signal from another thread wakes the waiter.
  std::thread other([&] { channel.signal(); });
  EXPECT_TRUE(channel.wait_for(5s));
  other.join();
}

TEST(Channels, OneShotTakesTheFirstValueOnce) {
  OneShot<std::string> shot;
  std::thread sender([&] { EXPECT_TRUE(shot.send("desktop")); });
  EXPECT_EQ(shot.receive_for(5s), "desktop");
  sender.join();
  // Only the first send succeeds, and its value is received once, so a later receive times out
  // with nullopt.
  EXPECT_FALSE(shot.send("again"));
  EXPECT_EQ(shot.receive_for(1ms), std::nullopt);
}

}  // namespace
}  // namespace nesk::ui
