/*
 * Checks the toolbar's width, height and placement by stage, monitor width and language, and where
 * the status line sits and what it says. make() gives the overlay stage; load_capture with no
 * image moves the editor into editing.
 */
#include "studio/editor/view/toolbar_geometry.h"

#include <gtest/gtest.h>

#include "../command_fixture.h"
#include "studio/editor/view/editor_panels.h"

namespace nesk::studio::editor {
namespace {

struct ToolbarGeometryTest : CommandFixture {};

TEST_F(ToolbarGeometryTest, WidthRuleByStageAndMonitor) {
  Editor e = make();
  ToolbarGeometry g = toolbar_geometry(e, 1);
  EXPECT_FLOAT_EQ(g.width, 367);
  EXPECT_FLOAT_EQ(g.height, 54);
  EXPECT_FLOAT_EQ(g.available_width, 1904);
  // Editing widens the toolbar to 766, centred on 960: its left is 960 - 766 / 2 = 577.
  load_capture(e, nullptr, {0, 0, 10, 10});
  g = toolbar_geometry(e, 1);
  EXPECT_FALSE(g.two_rows);
  EXPECT_FLOAT_EQ(g.width, 766);
  EXPECT_FLOAT_EQ(g.left, 960 - 383);
  EXPECT_FLOAT_EQ(g.top, 18);
}

TEST_F(ToolbarGeometryTest, TwoRowsBelow815) {
  Editor e = make();
  // The anchor at x 415 lies on the 830-wide monitor, leaving 814 of room, one short of 815, so
  // the tools wrap into two rows, 490 wide and 94 high.
  e.capture.monitors = {{{0, 0, 830, 1080}, nullptr}, {{830, 0, 1090, 1080}, nullptr}};
  e.toolbar_anchor = {415, 18};
  load_capture(e, nullptr, {0, 0, 10, 10});
  const ToolbarGeometry g = toolbar_geometry(e, 1);
  EXPECT_FLOAT_EQ(g.available_width, 814);
  EXPECT_TRUE(g.two_rows);
  EXPECT_FLOAT_EQ(g.width, 490);
  EXPECT_FLOAT_EQ(g.height, 94);
}

TEST_F(ToolbarGeometryTest, RussianOverlayIsNarrower) {
  core::Settings s = english();
  s.language = core::Language::Ru;
  Editor e = make(s);
  EXPECT_FLOAT_EQ(toolbar_geometry(e, 1).width, 354);
}

TEST_F(ToolbarGeometryTest, StatusLineSitsAboveTheBottomOfTheToolbarsMonitor) {
  Editor e = make();
  // A tall left monitor and a short right one holding the toolbar.
  e.capture.size = {3840, 2160};
  e.capture.monitors = {{{0, 0, 1920, 2160}, nullptr}, {{1920, 0, 1920, 1080}, nullptr}};
  // The anchor at x 2880 picks the right monitor; bottom = 2160 - 1080 + 23 = 1103 from the
  // desktop's bottom.
  e.toolbar_anchor = {2880, 18};
  const ToolbarGeometry g = toolbar_geometry(e, 1);
  EXPECT_FLOAT_EQ(g.monitor_left, 1920);
  std::optional<ui::Element> line = status_line(e, g);
  ASSERT_TRUE(line);
  const ui::Style& style = line->data().style;
  // 23 px above the monitor's bottom at 1080, not the desktop's at 2160, held by its bottom
  // edge so that a longer message grows upwards.
  EXPECT_EQ(style.bottom, ui::px(2160 - 1080 + 23));
  EXPECT_EQ(style.top, ui::auto_length);
  EXPECT_EQ(style.left, ui::px(1920));
}

TEST_F(ToolbarGeometryTest, StatusTextIsTheHintInTheOverlayAndAbsentWhileEditing) {
  Editor e = make();
  EXPECT_EQ(status_text(e), "Drag to select a region");
  e.capture_mode = core::CaptureMode::Window;
  EXPECT_EQ(status_text(e), "Click a window");
  // Once a capture is loaded, there is no status text.
  load_capture(e, nullptr, {0, 0, 10, 10});
  EXPECT_FALSE(status_text(e));
}

}  // namespace
}  // namespace nesk::studio::editor
