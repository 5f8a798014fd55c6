/*
 * Tests the capture window's layers as EditorScreen builds, lays out and serves them. Each test
 * builds an editor through the fixture, sets its state, renders, and reads elements back by id:
 * their bounds, texts or selected state. Button tests click an id through the real dispatcher and
 * check the editor and the host's calls, with redraws left out. The toolbar tests step the
 * screen's clock 16 ms per frame until the window stops animating.
 */
#include "editor_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../command_fixture.h"
#include "studio/editor/editor_commands.h"
#include "studio/editor/text_entry.h"
#include "studio/editor/view/toolbar_geometry.h"

// The capture window's toolbar, bars, size label and status line as the window lays them out and
// serves clicks to them: what each button does, which bar shows, what the popover and the size
// label say and where, and how the toolbar grows from its starting width.
namespace nesk::studio::editor {
namespace {

struct EditorScreenTest : CommandFixture {
  // An editor over a desktop of this size and monitors with the cursor at `cursor`, editing the
  // crop `crop` of a picture that is not there (the layers never look at it).
  Editor editing_on(DesktopSize desktop, std::vector<core::IntRect> monitors, core::Point cursor, core::IntRect crop,
                    float scale = 1) {
    // Monitors get no window handle, and load_capture is passed no image. The layers only need the
    // sizes.
    DesktopCapture d;
    for (const core::IntRect& m : monitors) d.monitors.push_back({m, nullptr});
    d.size = desktop;
    d.cursor = cursor;
    Editor e(std::move(d), english(), L"C:\\data", design::Palette{}, scale, core::CaptureMode::Region, host, ui::Instant{});
    load_capture(e, nullptr, crop);
    // The calls made by load_capture are cleared, so a test's call list starts empty.
    host.calls.clear();
    return e;
  }
};

// The element's accessible selected state in the last frame.
bool selected(const EditorScreen& screen, const std::string& id) {
  const ui::ElementTree& tree = screen.window().frame()->tree;
  const int n = tree.find(id);
  // An absent element, or one whose selected state is unset, counts as not selected.
  return n >= 0 && tree.node(n).data->accessibility.selected.value_or(false);
}

TEST_F(EditorScreenTest, EveryButtonReachesItsCommand) {
  using Prepare = void (*)(Editor&, EditorScreen&, RecordingHost&);
  using Check = std::function<void(const Editor&)>;
  // Each Prepare builds a stage before the click: the overlay, an editing capture, one edit, one
  // undone edit, open tool options, or an open text entry.
  const Prepare overlay = [](Editor&, EditorScreen&, RecordingHost&) {};
  const Prepare editing_stage = [](Editor& e, EditorScreen&, RecordingHost&) {
    load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(64, 48)), {0, 0, 64, 48});
  };
  const Prepare one_edit = [](Editor& e, EditorScreen&, RecordingHost&) {
    load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(64, 48)), {0, 0, 64, 48});
    add_line(e);
  };
  const Prepare undone = [](Editor& e, EditorScreen&, RecordingHost&) {
    load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(64, 48)), {0, 0, 64, 48});
    add_line(e);
    undo_redo(e, false);
  };
  const Prepare options = [](Editor& e, EditorScreen&, RecordingHost&) {
    load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(64, 48)), {0, 0, 64, 48});
    e.tool = core::Tool::Rectangle;
    e.options_open = true;
  };
  // A text entry holding "Hi" is open: the text bar shows.
  const Prepare typing = [](Editor& e, EditorScreen& screen, RecordingHost& h) {
    load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(64, 48)), {0, 0, 64, 48});
    e.tool = core::Tool::Text;
    begin_text(e, {10, 10});
    screen.field_host().open_text_field("Hi", "");
    // The screen's field host shows "Hi" in the text bar, while commit_text reads the recording
    // host's field_text. Both are set so they agree.
    h.field_text = "Hi";
  };
  const auto texts = [](const Editor& e) {
    std::vector<std::string> out;
    for (const core::Annotation& a : e.document->annotations) out.push_back(a.text);
    return out;
  };
  // In the overlay, the mode buttons change capture_mode and ask the host to remember it. Tool
  // buttons give focus back to the canvas; "params" toggles the options both ways. Copy, save and
  // apply-text first commit the open entry, giving focus then release, then the action. "done"
  // copies and closes, setting copied to the current revision, while "close" leaves copied unset.
  // "less" and "more" move Rectangle's remembered size to 3 and to 5 from the same start.
  const struct Case {
    const char* id;
    Prepare prepare;
    std::vector<std::string> effects;  // the host's calls, redraws aside
    Check check;
  } cases[] = {
      {"mode-1", overlay, {"remember mode"}, [](const Editor& e) { EXPECT_EQ(e.capture_mode, core::CaptureMode::Window); }},
      {"mode-2", overlay, {"remember mode"}, [](const Editor& e) { EXPECT_EQ(e.capture_mode, core::CaptureMode::Screen); }},
      {"close", overlay, {"close"}, [](const Editor&) {}},
      {"tool-5", editing_stage, {"focus canvas"}, [](const Editor& e) { EXPECT_EQ(e.tool, core::Tool::Rectangle); }},
      {"tool-10", editing_stage, {"focus canvas"}, [](const Editor& e) { EXPECT_EQ(e.tool, core::Tool::Pixelate); }},
      {"params", editing_stage, {}, [](const Editor& e) { EXPECT_TRUE(e.options_open); }},
      {"params", options, {}, [](const Editor& e) { EXPECT_FALSE(e.options_open); }},
      {"undo", one_edit, {}, [](const Editor& e) { EXPECT_TRUE(e.document->annotations.empty()); }},
      {"redo", undone, {}, [](const Editor& e) { EXPECT_EQ(e.document->annotations.size(), 1u); }},
      // Copy and save take the open entry's text into the picture first.
      {"copy", typing, {"focus canvas", "release field", "copy"},
       [&](const Editor& e) {
         EXPECT_EQ(texts(e), std::vector<std::string>{"Hi"});
         EXPECT_EQ(e.toast, "Copied");
       }},
      {"save", typing, {"focus canvas", "release field", "save"},
       [&](const Editor& e) {
         EXPECT_EQ(texts(e), std::vector<std::string>{"Hi"});
         EXPECT_EQ(e.saved_revision, e.document->revision);
       }},
      {"done", editing_stage, {"copy", "close"}, [](const Editor& e) { EXPECT_EQ(e.copied, e.document->revision); }},
      {"close", editing_stage, {"close"}, [](const Editor& e) { EXPECT_FALSE(e.copied); }},
      {"ink-color-3", options, {}, [](const Editor& e) { EXPECT_EQ(e.ink, (core::Rgb{0x48, 0xBE, 0x80})); }},
      {"ink-color-7", options, {}, [](const Editor& e) { EXPECT_EQ(e.ink, (core::Rgb{0x1E, 0x22, 0x29})); }},
      {"less", options, {}, [](const Editor& e) { EXPECT_EQ(e.sizes[static_cast<std::size_t>(core::Tool::Rectangle)], 3); }},
      {"more", options, {}, [](const Editor& e) { EXPECT_EQ(e.sizes[static_cast<std::size_t>(core::Tool::Rectangle)], 5); }},
      {"apply-text", typing, {"focus canvas", "release field"},
       [&](const Editor& e) {
         EXPECT_EQ(texts(e), std::vector<std::string>{"Hi"});
         EXPECT_FALSE(e.text_edit);
       }},
  };
  // Every case gets a fresh editor and screen, so no case sees another's state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Editor e = make();
    EditorScreen screen(e);
    c.prepare(e, screen, host);
    host.calls.clear();
    // click renders first when a frame is due, and fails when the id is not laid out.
    ASSERT_TRUE(screen.click(c.id));
    EXPECT_EQ(host.effects(), c.effects);
    c.check(e);
  }
}

TEST_F(EditorScreenTest, TheTextBarSitsUnderTheToolbarAndKeeps330FromTheDesktopsRightEdge) {
  // The toolbar sits 18 from the top and is 54 high in one row, or 94 in two. The bar goes 10 in
  // from the toolbar's left and 6 below it, 316 wide. It is pushed left so it ends at least 330
  // from the desktop's right edge (1920 - 330 = 1590), and it goes no further left than 0.
  const struct Case {
    const char* what;
    DesktopSize desktop;
    std::vector<core::IntRect> monitors;
    core::Point cursor;
    float bar_left, bar_top;  // 10 in from the toolbar and 6 below it
  } cases[] = {
      {"one monitor", {1920, 1080}, {{0, 0, 1920, 1080}}, {900, 500}, 577 + 10, 18 + 54 + 6},
      {"narrow right monitor", {1920, 1080}, {{0, 0, 1600, 1080}, {1600, 0, 320, 1080}}, {1700, 500}, 1590, 18 + 94 + 6},
      {"desktop narrower than 330", {320, 700}, {{0, 0, 320, 700}}, {100, 100}, 0, 18 + 94 + 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e = editing_on(c.desktop, c.monitors, c.cursor, {10, 200, 100, 100});
    // Tool options are asked for too, to show that an open entry hides them.
    e.options_open = true;
    EditorScreen screen(e);
    e.tool = core::Tool::Text;
    begin_text(e, {20, 220});
    // The field is opened on the screen's field host, since the editor's own host only records
    // calls.
    screen.field_host().open_text_field("", "");
    screen.render();
    EXPECT_FALSE(screen.bounds("tool-options"));
    const std::optional<ui::Rect> bar = screen.bounds("text-bar");
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->x, c.bar_left);
    EXPECT_FLOAT_EQ(bar->y, c.bar_top);
    EXPECT_FLOAT_EQ(bar->width, 316);
    EXPECT_TRUE(screen.bounds("text-field"));
  }
}

TEST_F(EditorScreenTest, TheTextBarTakesTheToolOptionsPlaceWhileAnEntryIsOpen) {
  Editor e = editing();
  e.tool = core::Tool::Rectangle;
  e.options_open = true;
  EditorScreen screen(e);
  screen.render();
  EXPECT_TRUE(screen.bounds("tool-options"));
  EXPECT_FALSE(screen.bounds("text-bar"));

  e.tool = core::Tool::Text;
  begin_text(e, {20, 20});
  screen.field_host().open_text_field("", "");
  // This change was made straight on the editor, not through a click's act, so the test asks for
  // the frame itself.
  screen.window().request_frame();
  screen.render();
  EXPECT_TRUE(screen.bounds("text-bar"));
  EXPECT_FALSE(screen.bounds("tool-options"));

  // "params" flips the flag under the open entry; the popover waits for the entry to close.
  ASSERT_TRUE(screen.click("params"));
  // Each click flips options_open even while the entry is open, but the popover stays hidden until
  // the entry closes.
  EXPECT_FALSE(e.options_open);
  ASSERT_TRUE(screen.click("params"));
  EXPECT_TRUE(e.options_open);
  screen.render();
  EXPECT_TRUE(screen.bounds("text-bar"));
  EXPECT_FALSE(screen.bounds("tool-options"));

  // Once the entry is dropped, the options come back because options_open was left true.
  drop_text(e);
  screen.window().request_frame();
  screen.render();
  EXPECT_FALSE(screen.bounds("text-bar"));
  EXPECT_TRUE(screen.bounds("tool-options"));
}

TEST_F(EditorScreenTest, TheToolOptionsShowWhatTheKindTakes) {
  const core::Rgb blue{0x50, 0xA6, 0xFB};
  // A Select tool with nothing picked shows only a hint. Blur and pixelate show the size row with
  // no swatches. Kinds that take a colour also show the eight swatches, with the matching one
  // selected. A selected annotation shows its own kind, size 7 and blue, whatever the tool is.
  const struct Case {
    const char* what;
    core::Tool tool;
    float size;                        // the tool's remembered size
    std::optional<core::Tool> picked;  // a selected annotation of this kind, blue, size 7
    std::vector<std::string> texts;
    int swatch_selected;  // -1: no swatches
  } cases[] = {
      {"select, nothing selected", core::Tool::Select, 4, std::nullopt, {"Select an annotation"}, -1},
      {"blur", core::Tool::Blur, 9, std::nullopt, {"\xE2\x88\x92", "9 px", "+"}, -1},
      {"pixelate", core::Tool::Pixelate, 12, std::nullopt, {"\xE2\x88\x92", "12 px", "+"}, -1},
      // Sizes are rounded half away from zero.
      {"rectangle", core::Tool::Rectangle, 12.5f, std::nullopt, {"\xE2\x88\x92", "13 px", "+"}, 0},
      {"line", core::Tool::Line, 2.5f, std::nullopt, {"\xE2\x88\x92", "3 px", "+"}, 0},
      {"brush at the largest size", core::Tool::Brush, 96, std::nullopt, {"\xE2\x88\x92", "96 px", "+"}, 0},
      // A selection shows its own kind, colour and size, whatever the tool.
      {"select, a rectangle selected", core::Tool::Select, 4, core::Tool::Rectangle, {"\xE2\x88\x92", "7 px", "+"}, 4},
      {"select, a blur selected", core::Tool::Select, 4, core::Tool::Blur, {"\xE2\x88\x92", "7 px", "+"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e = editing();
    e.tool = c.tool;
    // This sets the remembered size that the options show when nothing is selected.
    e.sizes[static_cast<std::size_t>(c.tool)] = c.size;
    if (c.picked) {
      e.document->annotations.push_back(core::new_annotation(*c.picked, 5, 5, 7, blue));
      e.document->annotations.back().x1 = 30;
      e.document->annotations.back().y1 = 30;
      e.selection = 0;
    }
    e.options_open = true;
    EditorScreen screen(e);
    screen.render();
    ASSERT_TRUE(screen.bounds("tool-options"));
    EXPECT_EQ(screen.texts("tool-options"), c.texts);
    // The "less" button exists exactly when the three-text size row shows.
    EXPECT_EQ(screen.bounds("less").has_value(), c.texts.size() == 3);
    // Swatches are either all present or all absent, and only the index in swatch_selected is
    // marked selected.
    for (int i = 0; i < 8; ++i) {
      const std::string id = "ink-color-" + std::to_string(i);
      EXPECT_EQ(screen.bounds(id).has_value(), c.swatch_selected >= 0) << id;
      EXPECT_EQ(selected(screen, id), i == c.swatch_selected) << id;
    }
  }
}

TEST_F(EditorScreenTest, TheSizeLabelSitsAboveOrBelowTheRectangleInsideTheDesktop) {
  // The label goes 27 above the crop while the crop's top is at least 32. Otherwise it goes 5
  // below the crop's bottom: 31 + 150 + 5 = 186. It is kept 24 above the desktop's bottom and at
  // most 1920 - 115 from the left, and a crop at 0 puts it at 4. At 1.25, a crop at 30 is 24
  // logical, too close to the top, so the label goes to (30 + 100) / 1.25 + 5 = 109.
  const struct Case {
    const char* what;
    core::IntRect crop;  // physical window pixels
    float scale;
    std::string text;
    float left, top;
  } cases[] = {
      {"room above", {40, 200, 300, 150}, 1, "300 \xC3\x97 150", 40, 200 - 27},
      {"31 is too close to the top: below", {40, 31, 300, 150}, 1, "300 \xC3\x97 150", 40, 31 + 150 + 5},
      {"32 leaves room above", {40, 32, 300, 150}, 1, "300 \xC3\x97 150", 40, 32 - 27},
      {"below, but kept 24 above the bottom", {0, 10, 200, 1060}, 1, "200 \xC3\x97 1060", 4, 1080 - 24},
      {"held 115 from the right edge", {1900, 300, 20, 20}, 1, "20 \xC3\x97 20", 1920 - 115, 300 - 27},
      // Physical 50 is 40 logical pixels at 1.25: room above.
      {"scale 1.25", {50, 50, 100, 100}, 1.25f, "100 \xC3\x97 100", 40, 40 - 27},
      {"scale 1.25, close to the top", {50, 30, 100, 100}, 1.25f, "100 \xC3\x97 100", 40, 130 / 1.25f + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The crop is given in physical pixels; EditorScreen divides the desktop by the same scale to
    // get the logical window.
    Editor e = editing_on({1920, 1080}, {{0, 0, 1920, 1080}}, {10, 10}, c.crop, c.scale);
    EditorScreen screen(e, c.scale);
    screen.render();
    const std::optional<ui::Rect> label = screen.bounds("size-label");
    ASSERT_TRUE(label);
    EXPECT_EQ(screen.texts("size-label"), std::vector<std::string>{c.text});
    EXPECT_FLOAT_EQ(label->x, c.left);
    EXPECT_FLOAT_EQ(label->y, c.top);
  }
}

TEST_F(EditorScreenTest, TheSizeLabelNamesThePickedWindowAndTheOnScreenSize) {
  Editor e = make();
  e.capture.windows = {{"Notes", {300, 20, 400, 300}, nullptr}};
  e.capture_mode = core::CaptureMode::Window;
  EditorScreen screen(e);
  e.pointer = {350, 100};
  screen.render();
  // The label shows the window's title and its size, placed at the window's left and 5 below its
  // bottom: 20 + 300 + 5.
  EXPECT_EQ(screen.texts("size-label"), std::vector<std::string>{"Notes  \xC2\xB7  400 \xC3\x97 300"});
  EXPECT_FLOAT_EQ(screen.bounds("size-label")->x, 300);
  EXPECT_FLOAT_EQ(screen.bounds("size-label")->y, 20 + 300 + 5);
  // Over no window, and in Region mode before a drag: nothing to measure.
  e.pointer = {1000, 900};
  screen.window().request_frame();
  screen.render();
  EXPECT_FALSE(screen.bounds("size-label"));
  e.pointer = {350, 100};
  e.capture_mode = core::CaptureMode::Region;
  screen.window().request_frame();
  screen.render();
  EXPECT_FALSE(screen.bounds("size-label"));

  // A window capture shown at half size: the label gives the size on screen.
  load_capture(e, nullptr, {0, 0, 400, 300});
  e.zoom = 0.5f;
  e.offset = {100, 100};
  screen.window().request_frame();
  screen.render();
  // At zoom 0.5, the 400x300 capture shows as 200x150.
  EXPECT_EQ(screen.texts("size-label"), std::vector<std::string>{"200 \xC3\x97 150"});
}

// The capsule's width and its content row's width frame by frame until the window stops asking
// for frames.
struct Widths {
  std::vector<float> capsule, content;
};
// Renders up to 400 frames, recording the capsule's width and its content row's width each frame.
// It stops as soon as the window no longer animates.
Widths widths_until_still(EditorScreen& screen) {
  Widths w;
  for (int frame = 0; frame < 400; ++frame) {
    screen.render();
    const ui::ElementTree& tree = screen.window().frame()->tree;
    const int capsule = tree.find("capture-toolbar");
    // After the capsule's own background layer, the clip layer holding the content row.
    const int clip = tree.node(capsule).children.back();
    w.capsule.push_back(tree.node(capsule).bounds.width);
    w.content.push_back(tree.node(tree.node(clip).children.at(0)).bounds.width);
    if (!screen.window().animating()) break;
    screen.clock().advance_ms(16);
  }
  return w;
}

TEST_F(EditorScreenTest, TheToolbarGrowsFrom248ToItsWidthAndOnToTheEditingWidth) {
  Editor e = make();
  e.palette.motion = 1;
  EditorScreen screen(e);
  // 367 wide, centred on the anchor's whole pixel: at rest it spans 366 device pixels.
  const ToolbarGeometry overlay_rest = toolbar_geometry(e, 1);
  ASSERT_FLOAT_EQ(overlay_rest.width, 367);
  const Widths overlay = widths_until_still(screen);
  // More than 10 frames means the width changed gradually rather than jumping.
  ASSERT_GT(overlay.capsule.size(), 10u) << "an animation, not a jump";
  EXPECT_FLOAT_EQ(overlay.capsule.front(), 248);
  EXPECT_GT(overlay.capsule[3], overlay.capsule[0]);
  EXPECT_FLOAT_EQ(overlay.capsule.back(), overlay_rest.rest_width);
  // Any overshoot must stay under 10% of 367.
  EXPECT_LT(*std::max_element(overlay.capsule.begin(), overlay.capsule.end()), 367 * 1.1f) << "overshoots a little at most";
  // The content stays at its resting width while the glass around it moves.
  for (float w : overlay.content) EXPECT_FLOAT_EQ(w, overlay_rest.rest_width);

  // Editing: on from where it stands to the one-row width.
  load_capture(e, nullptr, {0, 0, 64, 48});
  screen.window().request_frame();
  const Widths editing = widths_until_still(screen);
  ASSERT_GT(editing.capsule.size(), 10u);
  EXPECT_FLOAT_EQ(editing.capsule.front(), overlay_rest.rest_width);
  // 766 is the one-row editing width for the fixture's default desktop. The content row holds that
  // width for every frame while the capsule animates.
  EXPECT_FLOAT_EQ(editing.capsule.back(), 766);
  for (float w : editing.content) EXPECT_FLOAT_EQ(w, 766);
}

TEST_F(EditorScreenTest, WithoutMotionTheToolbarTakesItsWidthInTheFirstFrame) {
  Editor e = make();
  e.palette.motion = 0;
  EditorScreen screen(e);
  // With motion at 0, the window stops animating after one frame, so exactly one width is recorded
  // each time.
  EXPECT_EQ(widths_until_still(screen).capsule, std::vector<float>{toolbar_geometry(e, 1).rest_width});
  load_capture(e, nullptr, {0, 0, 64, 48});
  screen.window().request_frame();
  EXPECT_EQ(widths_until_still(screen).capsule, std::vector<float>{766});
}

}  // namespace
}  // namespace nesk::studio::editor
