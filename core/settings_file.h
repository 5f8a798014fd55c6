#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/settings.h"

namespace nesk::core {

// Strict reading of "settings.json": the record as written, before normalising (glass_blur absent
// when the file lacks it or holds null), or absent when anything in the text is invalid.
// Missing keys take their values from `defaults`.
std::optional<Settings> parse_settings(std::string_view bytes, const Settings& defaults);

// The exact pretty text of the file; fails when the folder is not valid Unicode.
Result<std::string> format_settings(const Settings& settings);

// "settings.json" in the data folder (or in `folder`); never fails: a missing or damaged file
// gives the defaults. The result is normalised.
Settings load_settings();
Settings load_settings(const std::filesystem::path& folder);

Status save_settings(const Settings& settings);
Status save_settings(const Settings& settings, const std::filesystem::path& folder);

}  // namespace nesk::core
