#include "ui/view/subscription.h"

#include <utility>

namespace nesk::ui {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    reset();
    // The old observation is cancelled first, and the source is left inactive so that its
    // destructor cancels nothing.
    cancel_ = std::exchange(other.cancel_, nullptr);
  }
  return *this;
}

void Subscription::reset() {
  if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
}

}  // namespace nesk::ui
