#pragma once

#include <chrono>

#include "ui/view/foreground_executor.h"
#include "ui/view/signal_channel.h"

namespace nesk::ui {

// A UI thread stand-in: the executor's wake-up signals a channel the test waits on.
struct FakeUiThread {
  SignalChannel woken;
  ForegroundExecutor executor{[this] { woken.signal(); }};

  // Waits for the next post and runs what is queued; 0 when none came. The wait is long: work on
  // a pool (a large picture's decode) can take seconds on a busy machine, and a post ends it.
  int run_next() {
    if (!woken.wait_for(std::chrono::seconds(60))) return 0;
    return executor.run_pending();
  }
};

}  // namespace nesk::ui
