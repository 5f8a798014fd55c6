#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nesk::ui {

// The explicit, stable name a view gives an element: a kebab-case name, or a name and an index
// for repeated controls ("tool" 3). State that outlives a frame (hover, press, focus, fades) is
// keyed by it, never by a label or a position.
struct ElementId {
  std::string name;
  std::optional<std::uint64_t> index;

  ElementId(std::string n) : name(std::move(n)) {}
  ElementId(const char* n) : name(n) {}
  ElementId(std::string n, std::uint64_t i) : name(std::move(n)), index(i) {}

  bool operator==(const ElementId&) const = default;

  // "name", or "name-3" for a name with an index.
  std::string text() const;
};

// An element's identity within its window: its id combined with the ids of its ancestors, so
// that two "close" buttons in different subtrees stay apart. 0 means "no id": no state kept.
using GlobalId = std::uint64_t;

GlobalId global_id(GlobalId parent, const ElementId& id);

}  // namespace nesk::ui
