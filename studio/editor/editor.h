#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "core/capture_mode.h"
#include "core/document/annotation.h"
#include "core/document/document.h"
#include "core/settings.h"
#include "core/text_choice.h"
#include "studio/capture/capture_types.h"
#include "studio/design/motion.h"
#include "studio/design/palette.h"
#include "studio/design/selection_pill.h"
#include "studio/editor/editor_host.h"
#include "studio/editor/editor_records.h"

namespace nesk::studio::editor {

// Remembered size per tool, in Tool order.
inline constexpr std::array<float, 11> DEFAULT_TOOL_SIZES = {4, 4, 18, 4, 4, 4, 4, 24, 32, 9, 12};
// The inks offered in the tool options, the first one before any is chosen.
inline constexpr std::array<core::Rgb, 8> INK_SWATCHES = {{{0xEC, 0x4C, 0x59},
                                                           {0xFA, 0xAB, 0x3F},
                                                           {0xF7, 0xDA, 0x4A},
                                                           {0x48, 0xBE, 0x80},
                                                           {0x50, 0xA6, 0xFB},
                                                           {0x9F, 0x6F, 0xEF},
                                                           {0xFA, 0xFB, 0xFC},
                                                           {0x1E, 0x22, 0x29}}};
inline constexpr core::Rgb DEFAULT_INK = INK_SWATCHES[0];
inline constexpr float TOOLBAR_TOP_OFFSET = 18;  // logical pixels
// The size range of adjust_style (SIZE_MIN and SIZE_MAX are taken by the C library).
inline constexpr float STYLE_SIZE_MIN = 1;
inline constexpr float STYLE_SIZE_MAX = 96;

enum class EditorStage { Overlay, Editing };

// The capture editor's state: the frozen desktop, what was picked of it, the document being
// annotated and everything the pointer, keys and commands leave between frames. Coordinates in
// physical window pixels (origin at the virtual desktop's top-left) unless said otherwise. UI
// thread only; every effect outside it goes through the host.
struct Editor {
  // The start-up grab, the settings copy, the data folder, the look, the window's scale and the
  // host; `capture_mode` is read from the data folder by the caller (load_capture_mode).
  Editor(DesktopCapture capture, core::Settings settings, std::filesystem::path data_dir, design::Palette palette,
         float scale, core::CaptureMode capture_mode, EditorHost& host, ui::Instant now);

  std::optional<std::size_t> selection;
  std::optional<std::uint64_t> copied;  // revision at the last copy
  std::optional<TextEdit> text_edit;
  Gesture gesture = gesture::Idle{};
  DesktopCapture capture;
  core::Settings settings;
  std::filesystem::path data_dir;
  std::optional<core::Document> document;
  std::optional<std::string> toast;
  std::optional<std::filesystem::path> saved_path;
  std::uint64_t saved_revision = 0;
  design::CapsuleMotion toolbar_motion;
  TileList desktop_tiles;
  TileList capture_tiles;
  design::PillCell pill_state;
  OverlayTiles overlay_tiles;
  core::Point offset{0, 0};
  core::Point pointer{0, 0};
  core::Point toolbar_anchor{0, 0};
  std::optional<core::IntRect> dirty;
  design::Palette palette;
  float zoom = 1;
  std::array<float, 11> sizes = DEFAULT_TOOL_SIZES;
  bool refresh_scheduled = false;
  bool shift = false;
  bool options_open = false;
  bool capturing_window = false;
  core::CaptureMode capture_mode = core::CaptureMode::Region;
  core::Tool tool = core::Tool::Select;
  core::Rgb ink = DEFAULT_INK;
  Handle crop_handle = Handle::BottomRight;
  float scale = 1;  // the window's physical pixels per logical pixel
  EditorHost& host;

  EditorStage stage() const { return document ? EditorStage::Editing : EditorStage::Overlay; }
  // The window point of an image point, and back.
  core::Point to_window(core::Point image) const { return {image.x * zoom + offset.x, image.y * zoom + offset.y}; }
  core::Point to_image(core::Point window) const { return {(window.x - offset.x) / zoom, (window.y - offset.y) / zoom}; }
};

// The part of the window to leave undimmed, in window pixels: the crop while editing, the region
// being dragged, or the window or display under the pointer by the capture mode.
std::optional<core::IntRect> highlight_rect(const Editor& editor);

// Records an image area whose annotation rendering is out of date, grown by what blurs and
// pixelations over it read.
void invalidate(Editor& editor, core::IntRect rect);

// The mode switch: remembered in the data folder; a failure to remember shows in the status line.
void set_capture_mode(Editor& editor, core::CaptureMode mode);

// Union of the paint bounds of every annotation of both lists.
core::IntRect union_bounds(const std::vector<core::Annotation>& before, const std::vector<core::Annotation>& after);

// Ends the gesture in progress and puts its snapshot back.
void cancel_gesture(Editor& editor);

// tr(editor, russian, english): a text pair in the editor's language.
using core::tr;

}  // namespace nesk::studio::editor
