#pragma once

#include <cstdint>
#include <functional>

#include "core/settings.h"
#include "ui/base/appearance.h"
#include "ui/base/observer_list.h"
#include "ui/view/subscription.h"

namespace nesk::ui {

// Which set of component colours is in use.

// Light and Dark choose for themselves; System takes the system's appearance. An unknown
// setting counts as Dark, as the core's own reading of the setting does.
Appearance resolve_appearance(core::Theme setting, Appearance system);

// The appearance the components draw with, worked out again whenever the theme setting or the
// system's appearance changes. Observers hear only when the outcome changes: switching the
// setting from System to the mode the system already has redraws nothing. UI thread only.
class ThemeMode {
 public:
  ThemeMode(core::Theme setting, Appearance system);

  Appearance appearance() const { return appearance_; }
  core::Theme setting() const { return setting_; }
  Appearance system() const { return system_; }

  void set_setting(core::Theme setting);
  void set_system(Appearance system);

  Subscription on_change(std::function<void(Appearance)> observer) {
    return changed_.subscribe(std::move(observer));
  }

 private:
  void apply();

  core::Theme setting_;
  Appearance system_;
  Appearance appearance_;
  ObserverList<Appearance> changed_;
};

}  // namespace nesk::ui
