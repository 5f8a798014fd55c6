#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace nesk::ui::win32 {

// Values that frames tend to ask for again, such as the same label's text layout every frame.
// An entry stays while frames keep using it and goes once `kFrames` frames passed without.
template <class V>
class FrameCache {
 public:
  static constexpr std::uint64_t kFrames = 3;

  V* find(const std::string& key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    found->second.used = frame_;
    return &found->second.value;
  }

  V& put(std::string key, V value) {
    Entry& entry = entries_[std::move(key)];
    entry = Entry{std::move(value), frame_};
    return entry.value;
  }

  void end_frame() {
    ++frame_;
    std::erase_if(entries_, [this](const auto& item) { return frame_ - item.second.used > kFrames; });
  }

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    V value;
    std::uint64_t used = 0;
  };
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace nesk::ui::win32
