/*
 * Supplies an EditorHost whose copy, save and capture-mode writes report success without touching
 * the clipboard or the disk, and whose window, capture, focus and redraw calls do nothing.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "studio/editor/editor.h"

namespace nesk::bench {

// An editor host whose every effect succeeds and does nothing: timings of the editor alone.
class NullEditorHost final : public studio::editor::EditorHost {
 public:
  core::Status copy(const core::Bitmap&, studio::editor::ExportCache&) override { return {}; }
  core::Result<std::filesystem::path> save(const std::optional<std::filesystem::path>&, const core::Settings&,
                                           const core::Bitmap&, studio::editor::ExportCache&) override {
    // Success with an empty path: the editor is told the save worked, but nothing was written.
    return std::filesystem::path();
  }
  // Reports that no file exists, for every path.
  bool is_regular_file(const std::filesystem::path&) override { return false; }
  core::Status save_capture_mode(core::CaptureMode) override { return {}; }
  void start_window_capture(HWND, bool, std::int32_t, std::int32_t) override {}
  void close_window() override {}
  void open_text_field(const std::string&, const std::string&) override {}
  // The text field always reads as empty.
  std::string text_field_value() override { return {}; }
  void release_text_field() override {}
  void focus_canvas() override {}
  void redraw() override {}
};

}  // namespace nesk::bench
