#pragma once

#include <cstdint>
#include <filesystem>

#include "core/error.h"

namespace nesk::core {

enum class CaptureMode : std::uint8_t { Region = 0, Window = 1, Screen = 2 };

// The mode remembered in "capture-mode.json" of the data folder; Region when missing or damaged.
CaptureMode load_capture_mode(const std::filesystem::path& data_folder);
Status save_capture_mode(CaptureMode mode, const std::filesystem::path& data_folder);

}  // namespace nesk::core
