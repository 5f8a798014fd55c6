/*
 * Posters reach the shared queue only through a weak pointer, and the UI thread drains it by
 * swapping the whole queue out.
 */
#include "ui/view/foreground_executor.h"

#include <utility>

namespace nesk::ui {

ForegroundExecutor::ForegroundExecutor(std::function<void()> wake) : queue_(std::make_shared<Poster::Queue>()) {
  queue_->wake = std::move(wake);
}

ForegroundExecutor::Poster ForegroundExecutor::poster() const {
  Poster p;
  p.queue_ = queue_;
  return p;
}

void ForegroundExecutor::Poster::post(std::function<void()> job) const {
  const auto queue = queue_.lock();
  if (!queue) return;
  {
    const std::lock_guard lock(queue->mutex);
    queue->jobs.push_back(std::move(job));
  }
  if (queue->wake) queue->wake();
}

int ForegroundExecutor::run_pending() {
  std::deque<std::function<void()>> jobs;
  {
    const std::lock_guard lock(queue_->mutex);
    // The jobs run outside the lock, so they can post without deadlocking; what they post lands in
    // the emptied queue.
    jobs.swap(queue_->jobs);
  }
  for (auto& job : jobs) job();
  return static_cast<int>(jobs.size());
}

}  // namespace nesk::ui
