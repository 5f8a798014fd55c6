#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace nesk::ui {

// An id that names one entry of a SlotMap: the slot's index, and which use of that slot it was.
// A stale id (its entry removed, the slot perhaps reused) finds nothing instead of a stranger.
struct SlotId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool operator==(const SlotId&) const = default;
};

// Entries kept under generational ids: the application's windows, for one.
template <class T>
class SlotMap {
 public:
  SlotId insert(T value) {
    if (!free_.empty()) {
      const std::uint32_t index = free_.back();
      free_.pop_back();
      Slot& slot = slots_[index];
      slot.value.emplace(std::move(value));
      return {index, slot.generation};
    }
    slots_.push_back(Slot{1, std::move(value)});
    return {static_cast<std::uint32_t>(slots_.size() - 1), 1};
  }

  // The entry, or nullptr for an id that is stale or was never given out.
  T* get(SlotId id) {
    if (id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
  }

  // Removes the entry and hands it back; nothing for a stale id.
  std::optional<T> remove(SlotId id) {
    if (get(id) == nullptr) return std::nullopt;
    Slot& slot = slots_[id.index];
    std::optional<T> out = std::move(slot.value);
    slot.value.reset();
    ++slot.generation;
    free_.push_back(id.index);
    return out;
  }

  std::size_t size() const { return slots_.size() - free_.size(); }

  template <class F>
  void for_each(F&& f) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) f(SlotId{i, slots_[i].generation}, *slots_[i].value);
    }
  }

 private:
  struct Slot {
    std::uint32_t generation = 1;
    std::optional<T> value;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace nesk::ui
