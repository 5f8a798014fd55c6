/*
 * Builds the editor's toolbar alone in a window core and reads it back as an access tree. Each
 * render first asks for a frame, so the tree that controls() and act() build shows the editor's
 * state after the last change. controls() lists the lines under the fragment whose automation id
 * is "capture-toolbar". act() checks that a fragment offers the pattern, activates its node and
 * renders again. The first test compares the list for each stage and language; the second drives
 * patterns and checks the editor's fields and the host's recorded calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../command_fixture.h"
#include "access_lines.h"
#include "fake_text_measurer.h"
#include "studio/editor/editor_commands.h"
#include "studio/editor/view/editor_panels.h"
#include "studio/editor/view/editor_toolbar.h"
#include "studio/editor/view/toolbar_geometry.h"
#include "ui/access/access_tree.h"
#include "ui/view/window_core.h"

// The capture toolbar as assistive technology reads it, in both stages and languages, and its
// patterns, which run the editor's commands as clicks do.
namespace nesk::studio::editor {
namespace {

// The toolbar alone in a window core of the desktop's size; its buttons act on the editor.
class ToolbarWindow {
 public:
  // Sized to a 1920 x 1080 desktop at scale 1 and rendered once, so frame() holds a laid-out tree
  // before the first controls() or act().
  explicit ToolbarWindow(Editor& editor)
      : editor_(editor),
        window_([this](ui::RenderContext& cx) { return root(cx); }, measurer_,
                {ui::Font{"Manrope", 14, 400}, ui::rgb(0xFFFFFF), ui::TextWrap::Wrap}, globals_) {
    window_.resize({1920, 1080}, 1);
    render();
  }
  // The display list is dropped: only the element tree and the interaction state feed the access
  // tree.
  void render() {
    window_.request_frame();
    (void)window_.render();
  }
  // Built anew on each call from the current frame, so it always reflects the most recent render.
  ui::AccessTree tree() const { return ui::AccessTree(*window_.frame(), window_.interaction(), window_.size()); }
  // The toolbar's controls in navigation order.
  std::vector<std::string> controls() const {
    const ui::AccessTree t = tree();
    // The first fragment with the toolbar's id wins; with no toolbar the empty vector makes the
    // comparison in the test fail with the full expected list shown.
    for (int f = 0; f < t.size(); ++f) {
      if (t.automation_id(f) == "capture-toolbar") return ui::testing::access_lines(t, f);
    }
    return {};
  }
  // Runs a click-like pattern (Invoke, Select, Toggle) on the fragment with that automation id.
  void act(const std::string& automation_id, ui::Pattern pattern) {
    const ui::AccessTree t = tree();
    for (int f = 0; f < t.size(); ++f) {
      if (t.automation_id(f) != automation_id) continue;
      // ASSERT_TRUE returns from act() on failure, so a missing pattern never activates the node.
      ASSERT_TRUE(t.has(f, pattern)) << automation_id;
      window_.activate(t.fragment(f).node);
      // Rendering after activation lets a following controls() show the new state, such as
      // "chosen" moving to another button.
      render();
      return;
    }
    // Reached only when no fragment carries that id.
    ADD_FAILURE() << "no fragment " << automation_id;
  }

 private:
  ui::Element root(ui::RenderContext& cx) {
    const ToolbarGeometry g = toolbar_geometry(editor_, 1);
    // Each command runs straight on the editor, so a pattern's effect shows in the editor's fields
    // at once.
    const EditorAct change = [this](std::function<void(Editor&)> f) { f(editor_); };
    return ui::div().size_full().child(editor_toolbar(editor_, g, backdrop_, cx, change));
  }

  Editor& editor_;
  ui::testing::FakeTextMeasurer measurer_;
  ui::Globals globals_;
  design::BackdropCell backdrop_ = std::make_shared<std::optional<ui::GlassBackdrop>>();
  ui::WindowCore window_;
};

struct ToolbarAccess : CommandFixture {
  static core::Settings russian() {
    core::Settings s = core::default_settings();
    s.language = core::Language::Ru;
    return s;
  }
  // Motion 0 keeps the toolbar from animating, so the first frame already holds its settled
  // controls.
  static void still(Editor& e) { e.palette.motion = 0; }
};

TEST_F(ToolbarAccess, TheToolbarReadsAsItsButtonsInOrder) {
  struct Case {
    const char* what;
    bool editing;
    core::Settings settings;
    std::vector<std::string> controls;
  };
  // The overlay stage lists three mode buttons and close, with the first mode chosen; editing
  // lists eleven tools (tool-0 to tool-10), then options, history, output and close. In Russian
  // only the names change; the ids stay the same.
  const std::vector<Case> cases = {
      {"overlay", false, english(), {
           "Button \"Region\" #mode-0 chosen",
           "Button \"Window\" #mode-1",
           "Button \"Screen\" #mode-2",
           "Button \"Close · Esc\" #close",
       }},
      {"overlay in Russian", false, russian(), {
           "Button \"Область\" #mode-0 chosen",
           "Button \"Окно\" #mode-1",
           "Button \"Экран\" #mode-2",
           "Button \"Закрыть · Esc\" #close",
       }},
      {"editing", true, english(), {
           "Button \"Select\" #tool-0 chosen",
           "Button \"Brush\" #tool-1",
           "Button \"Highlighter\" #tool-2",
           "Button \"Line\" #tool-3",
           "Button \"Arrow\" #tool-4",
           "Button \"Rectangle\" #tool-5",
           "Button \"Ellipse\" #tool-6",
           "Button \"Text\" #tool-7",
           "Button \"Step number\" #tool-8",
           "Button \"Blur\" #tool-9",
           "Button \"Pixelate\" #tool-10",
           "Button \"Tool options\" #params",
           "Button \"Undo · Ctrl+Z\" #undo",
           "Button \"Redo · Ctrl+Y\" #redo",
           "Button \"Copy · Ctrl+C\" #copy",
           "Button \"Save · Ctrl+S\" #save",
           "Button \"Done\" #done",
           "Button \"Close · Esc\" #close",
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e = c.editing ? editing(c.settings) : make(c.settings);
    still(e);
    ToolbarWindow window(e);
    EXPECT_EQ(window.controls(), c.controls);
  }
}

TEST_F(ToolbarAccess, PatternsRunTheEditorsCommands) {
  Editor e = make();
  still(e);
  ToolbarWindow overlay(e);
  // Selecting mode-2 sets the capture mode, and the re-render in act() moves "chosen" to the third
  // line.
  overlay.act("mode-2", ui::Pattern::SelectionItem);
  EXPECT_EQ(e.capture_mode, core::CaptureMode::Screen);
  EXPECT_EQ(overlay.controls()[2], "Button \"Screen\" #mode-2 chosen");

  Editor d = editing();
  still(d);
  ToolbarWindow toolbar(d);
  toolbar.act("tool-3", ui::Pattern::Invoke);
  EXPECT_EQ(d.tool, core::Tool::Line);
  toolbar.act("tool-9", ui::Pattern::SelectionItem);
  EXPECT_EQ(d.tool, core::Tool::Blur);
  toolbar.act("params", ui::Pattern::Invoke);
  EXPECT_TRUE(d.options_open);
  // With one line added, a single undo leaves no annotations.
  add_line(d);
  toolbar.act("undo", ui::Pattern::Invoke);
  EXPECT_TRUE(d.document->annotations.empty());
  toolbar.act("copy", ui::Pattern::Invoke);
  toolbar.act("close", ui::Pattern::Invoke);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "copy"), 1);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "close"), 1);
}

}  // namespace
}  // namespace nesk::studio::editor
