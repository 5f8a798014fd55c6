/*
 * Stores the capture mode as a bare JSON string naming it and reads it back by matching that
 * string against a table whose index is the enum value.
 */
#include "core/capture_mode.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "core/atomic_write.h"
#include "core/file_system.h"
#include "core/json_text.h"

namespace nesk::core {
namespace {

// The order must match CaptureMode: index 0 is Region, 1 Window, 2 Screen.
constexpr std::array<const char*, 3> kModeNames = {"region", "window", "screen"};

std::filesystem::path mode_path(const std::filesystem::path& folder) { return folder / L"capture-mode.json"; }

}  // namespace

CaptureMode load_capture_mode(const std::filesystem::path& data_folder) {
  Result<std::string> bytes = read_file(mode_path(data_folder));
  if (!bytes) return CaptureMode::Region;
  std::optional<nlohmann::json> value = parse_json_document(bytes.value());
  // A missing or unreadable file, bad JSON or a non-string all fall back to Region.
  if (!value || !value->is_string()) return CaptureMode::Region;
  for (size_t i = 0; i < kModeNames.size(); ++i) {
    if (value->get_ref<const std::string&>() == kModeNames[i]) return static_cast<CaptureMode>(i);
  }
  return CaptureMode::Region;
}

Status save_capture_mode(CaptureMode mode, const std::filesystem::path& data_folder) {
  const auto index = static_cast<size_t>(mode);
  // A mode value past the table is saved as "region".
  const char* name = kModeNames[index < kModeNames.size() ? index : 0];
  // replace defaults to true, so the saved mode overwrites the file.
  return write_atomic(mode_path(data_folder), nlohmann::json(name).dump());
}

}  // namespace nesk::core
