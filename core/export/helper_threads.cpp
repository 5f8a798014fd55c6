#include "core/export/helper_threads.h"

#include <system_error>

namespace nesk::core {

HelperThreads& HelperThreads::shared() {
  // Never destroyed: the threads sleep until the process ends, and joining them from a static
  // destructor at exit could hang.
  static HelperThreads* helpers = new HelperThreads;
  return *helpers;
}

void HelperThreads::Group::join() {
  if (!state_) return;
  std::unique_lock lock(state_->mutex);
  state_->done.wait(lock, [&] { return state_->running == 0; });
}

HelperThreads::Group HelperThreads::start(unsigned count, const std::function<void()>& job) {
  Group group;
  group.state_ = std::make_shared<Group::State>();
  std::lock_guard lock(mutex_);
  while (threads_.size() < count) {
    try {
      threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;  // fewer helpers do the same work
    }
  }
  // Queued jobs wait for a free helper when other callers hold them; every job gets one in time,
  // as jobs never wait for each other.
  const unsigned taken = std::min<unsigned>(count, static_cast<unsigned>(threads_.size()));
  group.state_->running = taken;
  for (unsigned i = 0; i < taken; ++i) {
    jobs_.push_back([job, state = group.state_] {
      job();
      std::lock_guard done_lock(state->mutex);
      if (--state->running == 0) state->done.notify_all();
    });
  }
  ready_.notify_all();
  return group;
}

void HelperThreads::work() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return !jobs_.empty(); });
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace nesk::core
