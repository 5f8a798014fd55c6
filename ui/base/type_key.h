#pragma once

namespace nesk::ui {

// One address per type, for maps keyed by type without run-time type information.
template <class T>
const void* type_key() {
  static const char tag = 0;
  return &tag;
}

}  // namespace nesk::ui
