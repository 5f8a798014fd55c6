#pragma once

#include <cstdint>

namespace nesk::ui {

// What the keyboard focus rests on: a view's focus handle, or an element by its global id.
struct FocusKey {
  enum class Kind { Handle, Element };
  Kind kind = Kind::Element;
  std::uint64_t value = 0;

  bool operator==(const FocusKey&) const = default;
};

// A focus target a view keeps across frames and attaches to whichever element it builds for it
// (Element::track_focus), so that the view can focus it and ask about it without an element.
class FocusHandle {
 public:
  // Each handle made is distinct for the life of the process.
  FocusHandle();

  FocusKey key() const { return {FocusKey::Kind::Handle, id_}; }
  bool operator==(const FocusHandle&) const = default;

 private:
  std::uint64_t id_;
};

}  // namespace nesk::ui
