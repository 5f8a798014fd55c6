#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ui/base/type_key.h"

namespace nesk::ui {

// State a window keeps for its views between frames under a key of their choosing (an element
// id's text, say): hover fades, entrance animations. An entry lives while some frame asks for
// it; a frame that does not ask drops it, so a page that comes back starts afresh.
class KeyedState {
 public:
  // The state of type T under the key, made with T{} when there is none.
  template <class T>
  T& get(const std::string& key) {
    Entry& e = entries_[{type_key<T>(), key}];
    if (!e.value) e.value = std::make_shared<T>();
    e.used = true;
    return *static_cast<T*>(e.value.get());
  }

  // After each frame: drops what it did not ask for.
  void end_frame() {
    std::erase_if(entries_, [](const auto& kv) { return !kv.second.used; });
    for (auto& [key, e] : entries_) e.used = false;
  }

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<void> value;
    bool used = false;
  };
  std::map<std::pair<const void*, std::string>, Entry> entries_;
};

}  // namespace nesk::ui
