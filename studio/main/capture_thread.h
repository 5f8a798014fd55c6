#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

#include "core/error.h"
#include "studio/capture/capture_types.h"

namespace nesk::studio {

// The start-up grab's end: the desktop, the grab's error, or an abnormal end (the grab threw).
struct CaptureAbnormalEnd {};
using CaptureResult = std::variant<DesktopCapture, core::Error, CaptureAbnormalEnd>;

// The whole-desktop grab, started at once on a thread of its own so that the screen is taken
// while the rest of the studio starts. Its result is taken once, by a blocking join.
class CaptureThread {
 public:
  using Grab = std::function<core::Result<DesktopCapture>()>;

  // Starts `grab` on a new thread. When no thread can be made the join reports that as the
  // grab's error, so the panel says why instead of the studio ending silently.
  static CaptureThread start(Grab grab);
  CaptureThread(CaptureThread&&) noexcept = default;
  CaptureThread& operator=(CaptureThread&&) noexcept = default;
  // Let go without waiting: the process ending stops the thread.
  ~CaptureThread();

  CaptureResult join();

 private:
  CaptureThread() = default;
  struct Shared {
    std::variant<std::monostate, DesktopCapture, core::Error, CaptureAbnormalEnd> result;
  };
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  std::optional<core::Error> not_started_;
};

}  // namespace nesk::studio
