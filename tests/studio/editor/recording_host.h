#pragma once

#include <string>
#include <vector>

#include "studio/editor/editor.h"

namespace nesk::studio::editor {

// An EditorHost that records every call in order (as short words a test can compare) and can be
// told to fail the copy, the save or the mode's remembering.
class RecordingHost final : public EditorHost {
 public:
  std::vector<std::string> calls;
  std::optional<core::Error> copy_error, save_error, mode_error;
  std::filesystem::path next_saved = L"C:\\shots\\tavrin.nesk_2026-12-13_10-00-00.000.png";
  bool files_exist = true;
  std::string field_text;
  int renders_seen = 0;  // pictures handed to copy or save that the cache did not already hold
  int png_reused = 0;    // copies that found the PNG already encoded in the cache
  const void* last_picture = nullptr;

  core::Status copy(const core::Bitmap& picture, ExportCache& cache) override {
    calls.push_back("copy");
    note_picture(picture, cache);
    if (cache.png) ++png_reused;
    if (copy_error) return *copy_error;
    return {};
  }
  void prepare_copy(const core::Bitmap& picture, ExportCache& cache) override {
    calls.push_back("prepare copy");
    note_picture(picture, cache);
  }
  core::Result<std::filesystem::path> save(const std::optional<std::filesystem::path>& previous, const core::Settings&,
                                           const core::Bitmap& picture, ExportCache& cache) override {
    calls.push_back(previous ? "save again" : "save");
    note_picture(picture, cache);
    if (save_error) return *save_error;
    cache.png = std::vector<std::uint8_t>{1, 2, 3};
    return previous.value_or(next_saved);
  }
  bool is_regular_file(const std::filesystem::path&) override { return files_exist; }
  core::Status save_capture_mode(core::CaptureMode) override {
    calls.push_back("remember mode");
    if (mode_error) return *mode_error;
    return {};
  }
  void start_window_capture(HWND, bool cursor, std::int32_t x, std::int32_t y) override {
    calls.push_back("capture window" + std::string(cursor ? " with cursor" : "") + " at " + std::to_string(x) + "," +
                    std::to_string(y));
  }
  void close_window() override { calls.push_back("close"); }
  void open_text_field(const std::string& text, const std::string&) override {
    calls.push_back("open field");
    field_text = text;
  }
  std::string text_field_value() override { return field_text; }
  void release_text_field() override { calls.push_back("release field"); }
  void focus_canvas() override { calls.push_back("focus canvas"); }
  void redraw() override { calls.push_back("redraw"); }

  // A picture outside the cache, or other pixels than the last call's, was rendered again.
  void note_picture(const core::Bitmap& picture, const ExportCache& cache) {
    if (!cache.picture || &*cache.picture != &picture || picture.pixels.data() != last_picture) ++renders_seen;
    last_picture = picture.pixels.data();
  }

  // The calls other than redraws, which tests usually do not count.
  std::vector<std::string> effects() const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      if (c != "redraw") out.push_back(c);
    }
    return out;
  }
};

}  // namespace nesk::studio::editor
