#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/capture_mode.h"
#include "core/document/geometry.h"
#include "core/error.h"
#include "core/export/clipboard.h"
#include "core/settings.h"

namespace nesk::studio::editor {

// What one command exports: the document rendered once, and the PNG bytes once encoded, so that
// Done's save and copy share both.
struct ExportCache {
  std::optional<core::Bitmap> picture;
  std::optional<std::vector<std::uint8_t>> png;
  // The clipboard's bitmap block, started before the save so both are made at once; declared
  // after the picture it reads, so it is let go first.
  std::unique_ptr<core::DibBlock> dib;
};

// Everything the editor does outside its own state, behind an interface: the window, the
// clipboard, the files and the text field. Tests replace it with a recorder that can be told to
// fail. UI thread only.
class EditorHost {
 public:
  virtual ~EditorHost() = default;

  // The picture onto the clipboard (the PNG and bitmap blocks from the cache when it holds them).
  virtual core::Status copy(const core::Bitmap& picture, ExportCache& cache) = 0;
  // Starts the copy's work that does not wait for the save, before a save that a copy of the
  // same picture follows.
  virtual void prepare_copy(const core::Bitmap& /*picture*/, ExportCache& /*cache*/) {}
  // The picture saved into the settings' folder and format, reusing `previous` when it fits;
  // fills the cache's PNG bytes when it encodes a PNG.
  virtual core::Result<std::filesystem::path> save(const std::optional<std::filesystem::path>& previous,
                                                   const core::Settings& settings, const core::Bitmap& picture,
                                                   ExportCache& cache) = 0;
  virtual bool is_regular_file(const std::filesystem::path& path) = 0;
  virtual core::Status save_capture_mode(core::CaptureMode mode) = 0;
  // Captures the window afresh off the UI thread; the result comes back through
  // Editor::on_frame_captured with x and y, unless the editor is gone by then.
  virtual void start_window_capture(HWND window, bool cursor, std::int32_t x, std::int32_t y) = 0;
  virtual void close_window() = 0;
  // The text entry's field: opened with a text and a placeholder and focused, read, let go.
  virtual void open_text_field(const std::string& text, const std::string& placeholder) = 0;
  virtual std::string text_field_value() = 0;
  virtual void release_text_field() = 0;
  virtual void focus_canvas() = 0;
  virtual void redraw() = 0;
};

}  // namespace nesk::studio::editor
