#pragma once

#include <string>

namespace nesk::studio::panel {

// The app-updates card's state. Idle only until the first check of this panel.
struct UpdateState {
  enum class Kind { Idle, Checking, Checked, Downloading, Failed };
  Kind kind = Kind::Idle;
  std::string failure;  // for Failed: the text shown as it stands

  static UpdateState failed(std::string text) { return {Kind::Failed, std::move(text)}; }
  bool operator==(const UpdateState&) const = default;
};

}  // namespace nesk::studio::panel
