/*
 * Each setter stores a new value and notifies its observers only on a real change; closed() flips
 * once and never back.
 */
#include "ui/view/window_lifecycle.h"

namespace nesk::ui {

void WindowLifecycle::set_active(bool active) {
  if (active == active_) return;
  active_ = active;
  activation_.notify(active);
}

void WindowLifecycle::set_appearance(Appearance appearance) {
  if (appearance == appearance_) return;
  appearance_ = appearance;
  appearance_changed_.notify(appearance);
}

void WindowLifecycle::closed() {
  if (closed_) return;
  closed_ = true;
  closed_observers_.notify();
}

}  // namespace nesk::ui
