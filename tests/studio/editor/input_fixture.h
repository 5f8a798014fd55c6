#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "recording_host.h"
#include "studio/editor/editor.h"
#include "studio/editor/editor_commands.h"
#include "studio/editor/editor_export.h"
#include "studio/editor/text_entry.h"
#include "studio/editor/window_capture.h"
#include "studio/editor/input/key_input.h"
#include "studio/editor/input/pointer_input.h"
#include "support/pictures.h"

namespace nesk::studio::editor {

// A 1200 × 600 desktop from (−400, 0): a short left display beside a main one, and two windows.
// Window pixels are desktop pixels + (400, 0).
inline DesktopCapture small_desktop() {
  DesktopCapture d;
  d.monitors = {{{-400, 0, 400, 300}, nullptr}, {{0, 0, 800, 600}, nullptr}};
  d.windows = {{"Top", {100, 100, 200, 150}, reinterpret_cast<HWND>(1)},
               {"Below", {-200, 50, 500, 300}, reinterpret_cast<HWND>(2)}};
  d.origin = {-400, 0};
  d.size = {1200, 600};
  d.image = std::make_shared<const core::Bitmap>(testing::noisy_picture(1200, 600));
  return d;
}

struct InputFixture : ::testing::Test {
  // Stage Overlay in the given mode, in English so status texts compare the same everywhere.
  Editor& overlay(core::CaptureMode mode = core::CaptureMode::Region, float scale = 1) {
    core::Settings settings = core::default_settings();
    settings.language = core::Language::En;
    editor.emplace(small_desktop(), settings, L"C:\\data", design::Palette{}, scale, mode, host, ui::Instant{});
    return *editor;
  }
  // Stage Editing of a region picked out of the desktop (image and window pixels coincide).
  Editor& editing(core::IntRect crop = {100, 50, 600, 400}) {
    overlay();
    load_capture(*editor, editor->capture.image, crop);
    host.calls.clear();
    return *editor;
  }

  void press(float x, float y, bool shift = false, int clicks = 1) {
    on_pointer_down(*editor, {{x, y}, ui::MouseButton::Left, clicks, mods(shift)});
  }
  void move(float x, float y, bool shift = false, bool held = true) { on_pointer_move(*editor, {{x, y}, held, mods(shift)}); }
  void release(float x, float y, bool shift = false) { on_pointer_up(*editor, {{x, y}, mods(shift)}); }
  void drag(core::Point from, core::Point to, bool shift = false) {
    press(from.x, from.y, shift);
    move(to.x, to.y, shift);
    release(to.x, to.y, shift);
  }
  bool key(std::string name, bool ctrl = false, bool shift = false, bool repeat = false) {
    return on_key_down(*editor, KeyPress{std::move(name), ctrl, shift, false, repeat});
  }

  static ui::Modifiers mods(bool shift) {
    ui::Modifiers m;
    m.shift = shift;
    return m;
  }
  core::Document& doc() { return *editor->document; }
  bool idle() const { return std::holds_alternative<gesture::Idle>(editor->gesture); }
  // Annotations placed directly, as one committed step each.
  void place(core::Annotation a) {
    const core::DocumentState before = core::current_state(doc());
    doc().annotations.push_back(std::move(a));
    core::commit_state(doc(), before);
  }
  static core::Annotation box(core::Tool kind, float x0, float y0, float x1, float y1) {
    core::Annotation a = core::new_annotation(kind, x0, y0, 4, core::Rgb{});
    a.x1 = x1;
    a.y1 = y1;
    return a;
  }

  RecordingHost host;
  std::optional<Editor> editor;
};

}  // namespace nesk::studio::editor
