/*
 * Tests the home page's actions against a recording host. open_recent lets only absolute paths to
 * existing picture files reach the shell. open_save_folder creates the folder, checks it and only
 * then opens it. start_capture and quit_all decide from the host's resident state and message
 * delivery whether the panel closes. Each case builds a fresh host, runs one action, and compares
 * the host's recorded call strings and final status with the expected ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/protocol.h"
#include "recording_home_host.h"
#include "studio/panel/home/home_actions.h"

namespace nesk::studio::panel {
namespace {

// English, so that status texts can be compared with English strings whatever the default language
// is.
core::Settings english() {
  core::Settings settings = core::default_settings();
  settings.language = core::Language::En;
  return settings;
}

struct OpenCase {
  const wchar_t* path;
  PathKind kind;
  bool opened;
};

// Only absolute paths of regular ".png" and ".jpg" files reach the shell: the recent list can
// name anything that exists, and the shell starts programs, shortcuts and scripts.
TEST(OpenRecent, OnlyPicturesReachTheShell) {
  // Letter case in the extension does not matter (C.PNG, d.JpG), and UNC shares and forward
  // slashes pass. Refused are ".jpeg", a trailing dot or space, an extension hidden behind a
  // stream colon, relative, rooted-without-drive and drive-relative paths, directories, missing
  // files, device and "\\?\" prefixes, and the empty path.
  const OpenCase cases[] = {
      {L"C:\\shots\\a.png", PathKind::File, true},
      {L"C:\\shots\\b.jpg", PathKind::File, true},
      {L"C:\\shots\\C.PNG", PathKind::File, true},
      {L"C:\\shots\\d.JpG", PathKind::File, true},
      {L"\\\\server\\share\\e.png", PathKind::File, true},
      {L"C:\\shots\\tool.exe", PathKind::File, false},
      {L"C:\\shots\\link.lnk", PathKind::File, false},
      {L"C:\\shots\\run.bat", PathKind::File, false},
      {L"C:\\shots\\run.cmd", PathKind::File, false},
      {L"C:\\shots\\page.url", PathKind::File, false},
      {L"C:\\shots\\photo.jpeg", PathKind::File, false},
      {L"C:\\shots\\a.png.exe", PathKind::File, false},
      {L"C:\\shots\\a.png.", PathKind::File, false},
      {L"C:\\shots\\a.png ", PathKind::File, false},
      {L"C:\\shots\\noext", PathKind::File, false},
      {L"C:\\shots\\tool.exe:x.png", PathKind::File, false},
      {L"shots\\a.png", PathKind::File, false},
      {L"\\shots\\a.png", PathKind::File, false},
      {L"C:shots\\a.png", PathKind::File, false},
      {L"C:\\shots\\folder.png", PathKind::Directory, false},
      {L"C:\\shots\\gone.png", PathKind::Missing, false},
      {L"\\\\.\\COM1.png", PathKind::Other, false},
      {L"\\\\.\\C:\\shots\\a.png", PathKind::File, false},
      {L"\\\\?\\C:\\shots\\a.png", PathKind::File, false},
      {L"C:/shots/a.png", PathKind::File, true},
      {L"", PathKind::Missing, false},
  };
  for (const OpenCase& c : cases) {
    RecordingHomeHost host;
    host.kinds[c.path] = c.kind;
    open_recent(c.path, english(), host);
    // The expected call is built with the same conversion, so the path reaches the shell exactly
    // as given: "C:/shots/a.png" is not rewritten with backslashes.
    const std::string path = std::filesystem::path(c.path).string();
    if (c.opened) {
      EXPECT_EQ(host.calls, std::vector<std::string>{"open " + path}) << path;
      EXPECT_EQ(host.status(), std::nullopt) << path << ": a success clears the earlier status";
    } else {
      EXPECT_TRUE(host.calls.empty()) << path;
      EXPECT_EQ(host.status(), "Could not open") << path;
    }
  }
}

TEST(OpenRecent, RefusedByTheShellSaysCouldNotOpenInTheLanguage) {
  core::Settings settings = english();
  for (const auto& [language, text] : {std::pair{core::Language::En, "Could not open"},
                                       std::pair{core::Language::Ru, "Не удалось открыть"}}) {
    settings.language = language;
    RecordingHomeHost host;
    host.kinds[L"C:\\s\\a.png"] = PathKind::File;
    host.shell_accepts = false;
    open_recent(L"C:\\s\\a.png", settings, host);
    // Exactly one call, the open itself, with no retry after the refusal.
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.status(), text);
  }
}

struct FolderCase {
  const wchar_t* folder;
  // Only a kind other than Missing is registered before the call.
  PathKind existing;                  // before creation
  std::optional<core::Error> failure;  // of the creation
  bool shell_accepts;
  std::vector<std::string> calls;
  std::optional<std::string> status;
};

TEST(OpenSaveFolder, CreatesChecksThenOpens) {
  // The creation's own error message is what the status shows (denied.message), not a generic
  // text.
  const core::Error denied = core::os_error(5);
  const std::string not_a_folder = core::os_error(267).message;
  // The folder is always created first, even when it already exists. A creation failure stops
  // before the open. An existing file gets no open, and its status is the not_a_folder message.
  // Empty, relative, rooted-without-drive and stream-named paths make no call at all.
  const FolderCase cases[] = {
      {L"C:\\p\\shots", PathKind::Missing, {}, true, {"create C:\\p\\shots", "open C:\\p\\shots"}, std::nullopt},
      {L"C:\\p\\shots", PathKind::Directory, {}, true, {"create C:\\p\\shots", "open C:\\p\\shots"}, std::nullopt},
      {L"C:\\p\\shots", PathKind::Missing, {}, false, {"create C:\\p\\shots", "open C:\\p\\shots"}, "Could not open"},
      {L"C:\\p\\shots", PathKind::Missing, denied, true, {"create C:\\p\\shots"}, denied.message},
      // A file of the folder's name (or a program) is never started.
      {L"C:\\p\\shots.exe", PathKind::File, {}, true, {"create C:\\p\\shots.exe"}, not_a_folder},
      {L"", PathKind::Missing, {}, true, {}, "Could not open"},
      {L"shots", PathKind::Missing, {}, true, {}, "Could not open"},
      {L"\\shots", PathKind::Missing, {}, true, {}, "Could not open"},
      {L"C:\\p\\tool.exe:stream", PathKind::Missing, {}, true, {}, "Could not open"},
  };
  for (const FolderCase& c : cases) {
    RecordingHomeHost host;
    if (c.existing != PathKind::Missing) host.kinds[c.folder] = c.existing;
    host.folder_failure = c.failure;
    host.shell_accepts = c.shell_accepts;
    core::Settings settings = english();
    settings.folder = c.folder;
    open_save_folder(settings, host);
    const std::string folder = std::filesystem::path(c.folder).string();
    EXPECT_EQ(host.calls, c.calls) << folder;
    EXPECT_EQ(host.status(), c.status) << folder;
  }
}

struct ResidentCase {
  const char* action;
  bool resident;
  bool arrives;
  bool closed;
};

// The panel closes only when the request got to the resident: a capture needs it, so without
// one the panel stays and says so. Quitting with no resident leaves nothing but the panel.
TEST(ResidentActions, CloseOnlyWhenTheRequestArrivedOrNothingElseRuns) {
  // Capture closes only when a resident got the request. Quit also closes when there is no
  // resident at all. A resident that did not receive the request keeps the panel open in both
  // actions.
  const ResidentCase cases[] = {
      {"capture", true, true, true}, {"capture", true, false, false}, {"capture", false, false, false},
      {"quit", true, true, true},    {"quit", true, false, false},    {"quit", false, false, true},
  };
  for (const ResidentCase& c : cases) {
    RecordingHomeHost host;
    host.resident = c.resident;
    host.post_arrives = c.arrives;
    const bool capture = std::string(c.action) == "capture";
    if (capture) {
      start_capture(english(), host);
    } else {
      quit_all(english(), host);
    }
    const std::string trace = std::string(c.action) + (c.resident ? " resident" : " none") + (c.arrives ? " arrives" : "");
    // front() needs at least one call, so each action tries its message first even with no
    // resident: capture notifies with MSG_CAPTURE and quit posts MSG_QUIT.
    EXPECT_EQ(host.calls.front(), capture ? "notify " + std::to_string(core::MSG_CAPTURE)
                                          : "post " + std::to_string(core::MSG_QUIT))
        << trace;
    EXPECT_EQ(std::find(host.calls.begin(), host.calls.end(), "close") != host.calls.end(), c.closed) << trace;
    // A closing case must leave the status reading "earlier". Every case that stays open must show
    // the could-not-reach text.
    EXPECT_EQ(host.status(), c.closed ? std::optional<std::string>("earlier") : "Could not reach tavrin.nesk") << trace;
  }
}

}  // namespace
}  // namespace nesk::studio::panel
