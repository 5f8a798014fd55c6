#pragma once

#include <functional>
#include <map>
#include <memory>

#include "ui/base/observer_list.h"
#include "ui/base/type_key.h"

namespace nesk::ui {

// Application-wide values, one per type (the palette's accent watcher, the theme). Observers of
// a type are told each time a writer took its value for writing, whether or not the writer
// changed it; reading never tells anyone. UI thread only.
class Globals {
 public:
  template <class T>
  void set(T value) {
    slot<T>().value = std::make_shared<T>(std::move(value));
    slot<T>().observers.notify();
  }

  // Runs the writer on the value (made with T{} first if there is none), then tells observers.
  template <class T, class Writer>
  void update(Writer&& write) {
    Slot& s = slot<T>();
    if (!s.value) s.value = std::make_shared<T>();
    write(*std::static_pointer_cast<T>(s.value));
    s.observers.notify();
  }

  // The value, or nullptr when none was set.
  template <class T>
  const T* get() const {
    const auto it = slots_.find(type_key<T>());
    if (it == slots_.end() || !it->second.value) return nullptr;
    return static_cast<const T*>(it->second.value.get());
  }

  template <class T>
  Subscription observe(std::function<void()> observer) {
    return slot<T>().observers.subscribe(std::move(observer));
  }

 private:
  struct Slot {
    std::shared_ptr<void> value;
    ObserverList<> observers;
  };

  template <class T>
  Slot& slot() {
    return slots_[type_key<T>()];
  }

  std::map<const void*, Slot> slots_;
};

}  // namespace nesk::ui
