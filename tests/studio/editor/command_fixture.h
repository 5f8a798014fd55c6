#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "recording_host.h"
#include "studio/editor/editor.h"
#include "studio/editor/editor_export.h"
#include "support/pictures.h"

namespace nesk::studio::editor {

// An editor on a plain 1920 × 1080 desktop without its picture, with English settings, whose
// effects the recording host keeps.
struct CommandFixture : ::testing::Test {
  Editor make(core::Settings settings = english()) {
    DesktopCapture d;
    d.monitors = {{{0, 0, 1920, 1080}, nullptr}};
    d.size = {1920, 1080};
    return Editor(std::move(d), settings, L"C:\\data", design::Palette{}, 1, core::CaptureMode::Region, host, ui::Instant{});
  }
  // The same, already editing a 64 × 48 picture; the host's record starts after the load.
  Editor editing(core::Settings settings = english()) {
    Editor e = make(settings);
    load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(64, 48)), {0, 0, 64, 48});
    host.calls.clear();
    return e;
  }
  static core::Settings english() {
    core::Settings s = core::default_settings();
    s.language = core::Language::En;
    return s;
  }
  // One recorded edit: a line appended.
  static void add_line(Editor& e, float x = 10) {
    core::DocumentState before = core::current_state(*e.document);
    core::Annotation line = core::new_annotation(core::Tool::Line, x, 10, 4, core::Rgb{1, 2, 3});
    line.x1 = x + 20;
    line.y1 = 30;
    e.document->annotations.push_back(line);
    core::commit_state(*e.document, std::move(before));
  }
  RecordingHost host;
};

}  // namespace nesk::studio::editor
