#include "ui/win32/automation_request.h"

namespace nesk::ui::win32 {

bool AutomationRequest::run() {
  State waiting = State::Waiting;
  if (!state_.compare_exchange_strong(waiting, State::Running)) return false;
  work_();
  // What the work holds goes with it here, on the window's thread.
  work_ = nullptr;
  state_ = State::Done;
  return true;
}

bool AutomationRequest::cancel() {
  State waiting = State::Waiting;
  return state_.compare_exchange_strong(waiting, State::Cancelled);
}

}  // namespace nesk::ui::win32
