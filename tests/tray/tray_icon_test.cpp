/*
 * Checks the pure helpers behind the tray icon: which icon resource is chosen from two inputs,
 * which notification messages count as a click under each of the two versions, and the size of the
 * shell's notification structure.
 */
#include "tray/tray_icon.h"

#include <gtest/gtest.h>

#include <shellapi.h>

namespace nesk::tray {
namespace {

// With the first argument false and the second 0, the dark glyph still comes out.
TEST(TrayIcon, GlyphFollowsTheTaskbar) {
  EXPECT_EQ(tray_icon_resource(true, 0), ICON_TRAY_LIGHT);
  EXPECT_EQ(tray_icon_resource(true, 1), ICON_TRAY_DARK);
  EXPECT_EQ(tray_icon_resource(false, 0), ICON_TRAY_DARK);
}

// With true only the NIN_ and context-menu messages count; with false only raw button-up messages
// do.
TEST(TrayIcon, ClicksDependOnTheVersion) {
  EXPECT_TRUE(is_tray_click(true, NIN_SELECT));
  EXPECT_TRUE(is_tray_click(true, NIN_KEYSELECT));
  EXPECT_TRUE(is_tray_click(true, WM_CONTEXTMENU));
  EXPECT_FALSE(is_tray_click(true, WM_LBUTTONUP));
  EXPECT_TRUE(is_tray_click(false, WM_LBUTTONUP));
  EXPECT_TRUE(is_tray_click(false, WM_RBUTTONUP));
  EXPECT_FALSE(is_tray_click(false, WM_LBUTTONDBLCLK));
  EXPECT_FALSE(is_tray_click(false, NIN_SELECT));
}

// Fails on any structure size but 976 bytes in this build.
TEST(TrayIcon, StructureHasItsFullSize) { EXPECT_EQ(sizeof(NOTIFYICONDATAW), 976u); }

}  // namespace
}  // namespace nesk::tray
