#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace nesk::studio::panel {

// Where the update card stands. Idle only until the panel's first check; nothing leads back.
enum class UpdateStage : std::uint8_t { Idle, Checking, Checked, Downloading, Failed };

// The card's state; `failure` is the text shown, kept only while Failed.
struct UpdateState {
  UpdateStage stage = UpdateStage::Idle;
  std::string failure;

  static UpdateState failed(std::string text) { return {UpdateStage::Failed, std::move(text)}; }
  // A check or a download is under way: no second one starts and the card shows no button.
  bool busy() const { return stage == UpdateStage::Checking || stage == UpdateStage::Downloading; }
  bool operator==(const UpdateState&) const = default;
};

}  // namespace nesk::studio::panel
