#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/view/subscription.h"

namespace nesk::ui {

// Callbacks told of one kind of change. Observers may subscribe or drop their subscriptions
// while being told (a dropped one hears nothing more, a new one waits for the next change), and
// a subscription may outlive the list.
template <class... Args>
class ObserverList {
 public:
  Subscription subscribe(std::function<void(Args...)> callback) {
    const std::uint64_t id = state_->next_id++;
    state_->entries.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(callback))});
    return Subscription([weak = std::weak_ptr<State>(state_), id] {
      if (const auto state = weak.lock()) std::erase_if(state->entries, [id](const Entry& e) { return e.id == id; });
    });
  }

  void notify(const Args&... args) {
    const std::vector<Entry> snapshot = state_->entries;
    for (const Entry& e : snapshot) {
      if (still_subscribed(e.id)) (*e.callback)(args...);
    }
  }

  bool empty() const { return state_->entries.empty(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<std::function<void(Args...)>> callback;
  };
  struct State {
    std::uint64_t next_id = 1;
    std::vector<Entry> entries;
  };

  bool still_subscribed(std::uint64_t id) const {
    for (const Entry& e : state_->entries) {
      if (e.id == id) return true;
    }
    return false;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace nesk::ui
