#pragma once

#include <functional>

#include "ui/base/appearance.h"
#include "ui/base/observer_list.h"

namespace nesk::ui {


// A window's life as its views see it: activation and light or dark appearance to observe, a
// hook that may refuse a close, and an observer of the close itself. The Win32 adapter feeds it
// from messages; views subscribe and hold the subscriptions in their fields.
class WindowLifecycle {
 public:
  // Observers hear changes only, not repeats of the current value.
  void set_active(bool active);
  void set_appearance(Appearance appearance);
  bool active() const { return active_; }
  Appearance appearance() const { return appearance_; }
  Subscription on_activation(std::function<void(bool active)> observer) {
    return activation_.subscribe(std::move(observer));
  }
  Subscription on_appearance(std::function<void(Appearance)> observer) {
    return appearance_changed_.subscribe(std::move(observer));
  }

  // The hook answers whether a close the user asked for may go ahead; without one it may.
  void set_should_close(std::function<bool()> hook) { should_close_ = std::move(hook); }
  // The user asked to close (the close button, Alt+F4): true when the window is to close now.
  bool close_requested() const { return !should_close_ || should_close_(); }

  // The window is gone. Observers hear it once, however often the adapter reports it.
  void closed();
  bool is_closed() const { return closed_; }
  Subscription on_closed(std::function<void()> observer) { return closed_observers_.subscribe(std::move(observer)); }

 private:
  bool active_ = false;
  Appearance appearance_ = Appearance::Light;
  bool closed_ = false;
  std::function<bool()> should_close_;
  ObserverList<bool> activation_;
  ObserverList<Appearance> appearance_changed_;
  ObserverList<> closed_observers_;
};

}  // namespace nesk::ui
