#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/document/geometry.h"
#include "core/error.h"
#include "core/settings.h"

namespace nesk::core {

inline constexpr int UNIQUE_NAME_ATTEMPTS = 1000;

// Encodes the bitmap by the settings' format and quality into the target through a flushed
// temporary file and one move; without replace an existing target is an already-exists error.
Status write_image_file(const std::filesystem::path& target, bool replace, const Bitmap& bitmap,
                        const Settings& settings);

// Saves into settings.folder: over `previous` when it still fits the folder and format, else under
// a fresh time-stamped name. Adds the saved path to the recent list. When `png_bytes` is given and
// the format is PNG, it receives the file's bytes (for the clipboard, which then needs no encode
// of its own); it is left empty otherwise.
Result<std::filesystem::path> save_to_folder(const std::optional<std::filesystem::path>& previous,
                                             const Settings& settings, const Bitmap& bitmap,
                                             std::vector<std::uint8_t>* png_bytes = nullptr);
// The same, with the time and the data folder given.
Result<std::filesystem::path> save_to_folder(const std::optional<std::filesystem::path>& previous,
                                             const Settings& settings, const Bitmap& bitmap,
                                             const SYSTEMTIME& local_time, const std::filesystem::path& data_folder,
                                             std::vector<std::uint8_t>* png_bytes = nullptr);

// "2026-12-12_18-30-05.026"
std::string file_time_stamp(const SYSTEMTIME& local_time);

}  // namespace nesk::core
