/*
 * Checks parse_arguments. --capture outranks --settings in either order. Only exact whole flags
 * count: --Capture, --settings=1 and --QUIT leave the default MSG_PANEL request with neither quit
 * nor background set. --quit and --background are set alongside the chosen request.
 */
#include "tray/arguments.h"

#include <gtest/gtest.h>

#include "core/protocol.h"

namespace nesk::tray {
namespace {

TEST(Arguments, CaptureWinsOverSettingsInAnyOrder) {
  EXPECT_EQ(parse_arguments({L"nesk.exe", L"--settings", L"--capture"}).request, core::MSG_CAPTURE);
  EXPECT_EQ(parse_arguments({L"nesk.exe", L"--capture", L"--settings"}).request, core::MSG_CAPTURE);
  EXPECT_EQ(parse_arguments({L"nesk.exe", L"--settings"}).request, core::MSG_SETTINGS);
}

TEST(Arguments, OnlyWholeExactFlagsCount) {
  const StartRequest start = parse_arguments({L"nesk.exe", L"--Capture", L"--settings=1", L"--QUIT"});
  EXPECT_EQ(start.request, core::MSG_PANEL);
  EXPECT_FALSE(start.quit);
  EXPECT_FALSE(start.background);
}

TEST(Arguments, QuitAndBackgroundKeepTheChosenRequest) {
  const StartRequest start = parse_arguments({L"nesk.exe", L"--background", L"--capture", L"--quit"});
  EXPECT_EQ(start.request, core::MSG_CAPTURE);
  EXPECT_TRUE(start.quit);
  EXPECT_TRUE(start.background);
}

}  // namespace
}  // namespace nesk::tray
