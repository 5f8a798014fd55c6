/*
 * Checks the window-backed home host. system_path_kind is tested against a real temporary folder.
 * WindowHomeHost is checked to pass notify and close to the functions it is given, to hand back
 * the status line it was built with, and to answer the shell, folder and resident calls itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/protocol.h"
#include "studio/panel/home/window_home_host.h"
#include "support/temp_folder.h"

namespace nesk::studio::panel {
namespace {

// Both recorders share this list so it shows notify and close in the order they ran; the test
// clears it before use.
std::vector<std::string> closing_calls;

void record_close(HWND) { closing_calls.push_back("close"); }
bool record_notify(std::uint32_t message, HWND) {
  closing_calls.push_back("notify " + std::to_string(message));
  // Reports delivery every time, so notify_resident's true comes from here.
  return true;
}

TEST(WindowHomeHost, PathKindsOfTheFileSystem) {
  testing::TempFolder folder;
  testing::write_bytes(folder / L"a.png", "x");
  EXPECT_EQ(system_path_kind(folder / L"a.png"), PathKind::File);
  EXPECT_EQ(system_path_kind(folder.path()), PathKind::Directory);
  EXPECT_EQ(system_path_kind(folder / L"gone.png"), PathKind::Missing);
}

TEST(WindowHomeHost, HandsWindowCallsAndTheStatusOn) {
  testing::TempFolder folder;
  ui::StatusLine status;
  WindowHomeHost host(nullptr, {&record_close, &record_notify}, status);
  closing_calls.clear();
  EXPECT_TRUE(host.notify_resident(core::MSG_CAPTURE));
  host.close_window();
  EXPECT_EQ(closing_calls, (std::vector<std::string>{"notify " + std::to_string(core::MSG_CAPTURE), "close"}));
  EXPECT_EQ(&host.status(), &status) << "the panel's own line";

  EXPECT_FALSE(host.shell_open(folder / L"missing.png")) << "the shell refuses a file that is not there";
  EXPECT_TRUE(host.create_folders(folder / L"a" / L"b"));
  EXPECT_EQ(host.path_kind(folder / L"a" / L"b"), PathKind::Directory);
  // With no resident running on the test machine, the post cannot arrive.
  EXPECT_FALSE(host.resident_running());
  EXPECT_FALSE(host.post_to_resident(core::MSG_QUIT));
}

}  // namespace
}  // namespace nesk::studio::panel
