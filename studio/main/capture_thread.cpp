/*
 * Runs the start-up grab on a thread of its own. The grab writes its result into a block shared by
 * the thread and the object, so the block outlives whichever ends first. join waits for the thread
 * and moves the result out. A thread that could not start, or any result left unset, becomes an
 * error or an abnormal end.
 */
#include "studio/main/capture_thread.h"

#include <system_error>

namespace nesk::studio {

CaptureThread CaptureThread::start(Grab grab) {
  CaptureThread thread;
  // Shared ownership lets a detached thread keep writing after the CaptureThread is gone.
  thread.shared_ = std::make_shared<Shared>();
  try {
    thread.thread_ = std::thread([shared = thread.shared_, grab = std::move(grab)] {
      // Anything the grab throws (an allocation of a desktop too large, say) is an abnormal end,
      // never the end of the process.
      try {
        core::Result<DesktopCapture> grabbed = grab();
        if (grabbed) {
          shared->result = std::move(grabbed).value();
        } else {
          shared->result = grabbed.error();
        }
      } catch (...) {
        shared->result = CaptureAbnormalEnd{};
      }
    });
  } catch (const std::system_error& e) {
    thread.not_started_ = core::Error{"Could not start the capture", {e.what()}};
  }
  return thread;
}

CaptureThread::~CaptureThread() {
  // Destroying a joinable std::thread would call std::terminate, so the thread is detached
  // instead.
  if (thread_.joinable()) thread_.detach();
}

CaptureResult CaptureThread::join() {
  if (not_started_) return *not_started_;
  if (thread_.joinable()) thread_.join();
  // A moved-from CaptureThread has no shared block.
  if (!shared_) return CaptureAbnormalEnd{};
  auto& result = shared_->result;
  if (auto* desktop = std::get_if<DesktopCapture>(&result)) return std::move(*desktop);
  if (auto* error = std::get_if<core::Error>(&result)) return std::move(*error);
  // Anything else, including the empty monostate, reads as an abnormal end.
  return CaptureAbnormalEnd{};
}

}  // namespace nesk::studio
