#include "ui/win32/timers.h"

#include <algorithm>

namespace nesk::ui::win32 {

Timers::Timers(HWND window) : state_(std::make_shared<State>()) { state_->window = window; }

Timers::~Timers() {
  for (const auto& [id, job] : state_->jobs) KillTimer(state_->window, id);
}

Subscription Timers::after(std::chrono::milliseconds delay, std::function<void()> job) {
  const UINT_PTR id = state_->next_id++;
  const auto ms = static_cast<UINT>(std::max<std::chrono::milliseconds::rep>(delay.count(), USER_TIMER_MINIMUM));
  if (SetTimer(state_->window, id, ms, nullptr) == 0) return {};
  state_->jobs.emplace(id, std::move(job));
  // The subscription may outlive the timers: it then finds nothing to cancel.
  return Subscription([weak = std::weak_ptr<State>(state_), id] {
    if (const std::shared_ptr<State> state = weak.lock(); state && state->jobs.erase(id) > 0) {
      KillTimer(state->window, id);
    }
  });
}

void Timers::fire(UINT_PTR id) {
  KillTimer(state_->window, id);
  const auto found = state_->jobs.find(id);
  if (found == state_->jobs.end()) return;
  // Out of the table first: the job may set timers of its own.
  const std::function<void()> job = std::move(found->second);
  state_->jobs.erase(found);
  if (job) job();
}

}  // namespace nesk::ui::win32
