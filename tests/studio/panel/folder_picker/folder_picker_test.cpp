/*
 * Tests the picker's state functions through RecordingPickerHost, whose folders list decides which
 * paths count as existing. Opening picks the nearest existing start folder, makes a new path field
 * and starts read 1; each navigation raises the request. A finished listing applies only when the
 * picker is open and both the request number and the field id match. use_picked_folder checks the
 * typed text, saves settings with the new folder, shows the files and closes the picker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/unicode.h"
#include "recording_picker_host.h"

namespace nesk::studio::panel {
namespace {

using Paths = std::vector<std::filesystem::path>;

// D:\Shots\2024 is not in folders, so the picker starts at D:\Shots. The field starts empty with a
// placeholder, read 1 is loading, and the field was focused once.
TEST(OpenFolderPicker, OpensAtTheNearestExistingFolderAndReadsIt) {
  RecordingPickerHost host;
  host.folders = {L"D:\\Shots"};
  host.settings().folder = L"D:\\Shots\\2024";
  open_folder_picker(host);
  ASSERT_TRUE(host.folder_picker());
  const FolderPicker& picker = *host.folder_picker();
  EXPECT_EQ(picker.path.native(), L"D:\\Shots");
  EXPECT_TRUE(picker.entries.empty());
  EXPECT_EQ(picker.path_field->value(), "");
  EXPECT_EQ(picker.path_field->placeholder(), "Folder path");
  // The first navigation is under way.
  EXPECT_EQ(picker.request, 1u);
  EXPECT_TRUE(picker.loading);
  EXPECT_EQ(host.focused, 1);

  // Opening again starts over with a new field.
  const ui::ViewId first_field = picker.path_field.id();
  // Q:\Gone does not exist, so the start falls back to C:\. The request count restarts at 1 with
  // the new field.
  host.settings().folder = L"Q:\\Gone";
  open_folder_picker(host);
  EXPECT_NE(host.folder_picker()->path_field.id(), first_field);
  EXPECT_EQ(host.folder_picker()->path.native(), L"C:\\");
  EXPECT_EQ(host.folder_picker()->request, 1u);
}

// Without an open picker, navigation changes nothing and asks for no redraw.
TEST(NavigateFolder, WithoutAPickerDoesNothing) {
  RecordingPickerHost host;
  navigate_folder(host, L"C:\\");
  EXPECT_FALSE(host.folder_picker());
  EXPECT_EQ(host.redraws, 0);
}

// Whether a finished listing still belongs to the picker: open, its latest navigation, its field.
TEST(OnFolderListing, AppliesOnlyTheLatestListingOfTheSameField) {
  enum class Picker { Closed, Same, Reopened };
  const struct {
    const char* what;
    Picker picker;
    std::uint64_t request;  // of the listing; the picker's latest is 2
    bool applied;
  } cases[] = {
      {"latest navigation, same field", Picker::Same, 2, true},
      {"an earlier navigation", Picker::Same, 1, false},
      {"picker closed", Picker::Closed, 2, false},
      {"picker reopened, counter at the same number", Picker::Reopened, 2, false},
  };
  // Each case starts with a fresh host, and the navigation to C:\Users raises the request to 2.
  // Reopening navigates once more, so only the field id tells the stale listing apart.
  for (const auto& c : cases) {
    RecordingPickerHost host;
    host.folders = {L"C:\\"};
    host.settings().folder = L"C:\\";
    open_folder_picker(host);
    navigate_folder(host, L"C:\\Users");
    const ui::ViewId field = host.folder_picker()->path_field.id();
    if (c.picker == Picker::Closed) host.folder_picker().reset();
    if (c.picker == Picker::Reopened) {
      open_folder_picker(host);
      navigate_folder(host, L"C:\\Users");
    }
    // A status set in advance shows whether the listing cleared it: an applied listing clears it,
    // a refused one leaves it.
    host.status().show("earlier");
    on_folder_listing(host, c.request, field, L"C:\\Users", Paths{L"C:\\Users\\Public"});
    if (!host.folder_picker()) {
      EXPECT_FALSE(c.applied) << c.what;
      EXPECT_EQ(host.status(), "earlier") << c.what;
      continue;
    }
    const FolderPicker& picker = *host.folder_picker();
    EXPECT_EQ(picker.loading, !c.applied) << c.what;
    EXPECT_EQ(picker.entries, c.applied ? Paths{L"C:\\Users\\Public"} : Paths{}) << c.what;
    EXPECT_EQ(picker.path.native(), c.applied ? L"C:\\Users" : L"C:\\") << c.what;
    EXPECT_EQ(host.field_text(), c.applied ? "C:\\Users" : "") << c.what;
    EXPECT_EQ(host.status(), c.applied ? std::nullopt : std::optional<std::string>("earlier")) << c.what;
  }
}

// Read 1 succeeds for C:\; read 2 gets an error in place of paths. Loading ends, the path and rows
// from read 1 stay, the typed text stays, and the status shows the error's message.
TEST(OnFolderListing, AFailureKeepsTheRowsAndTheTextAndShowsTheError) {
  RecordingPickerHost host;
  host.folders = {L"C:\\"};
  host.settings().folder = L"C:\\";
  open_folder_picker(host);
  const ui::ViewId field = host.folder_picker()->path_field.id();
  on_folder_listing(host, 1, field, L"C:\\", Paths{L"C:\\Users"});
  host.type("C:\\Gone");
  navigate_folder(host, L"C:\\Gone");
  on_folder_listing(host, 2, field, L"C:\\Gone", core::os_error(ERROR_PATH_NOT_FOUND));
  const FolderPicker& picker = *host.folder_picker();
  EXPECT_FALSE(picker.loading);
  EXPECT_EQ(picker.path.native(), L"C:\\");
  EXPECT_EQ(picker.entries, Paths{L"C:\\Users"});
  EXPECT_EQ(host.field_text(), "C:\\Gone");
  EXPECT_EQ(host.status(), core::os_error(ERROR_PATH_NOT_FOUND).message);
}

// The folder is stored as given, trailing separator included. The field is overwritten with it,
// discarding text typed while the read ran.
TEST(OnFolderListing, KeepsATypedPathAsTypedAndReplacesTheField) {
  RecordingPickerHost host;
  host.folders = {L"C:\\"};
  open_folder_picker(host);
  const ui::ViewId field = host.folder_picker()->path_field.id();
  host.type("C:\\Windows\\");
  navigate_folder(host, L"C:\\Windows\\");
  host.type("typed while reading");
  on_folder_listing(host, 2, field, L"C:\\Windows\\", Paths{L"C:\\Windows\\System32"});
  EXPECT_EQ(host.folder_picker()->path.native(), L"C:\\Windows\\");
  EXPECT_EQ(host.field_text(), "C:\\Windows\\");
  EXPECT_EQ(host.folder_picker()->entries, Paths{L"C:\\Windows\\System32"});
}

// Text must be absolute and name a folder in the host's list. "Pictures" is in the list but is
// relative, so it is refused. On success exactly one save holds the old settings with only the
// folder changed to the UTF-8 text, and the files are shown once. On refusal nothing is saved and
// the picker stays open with the message.
TEST(UsePickedFolder, AcceptsOnlyAnAbsoluteExistingFolder) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {
      {"C:\\Shots", true},
      {"c:/Shots", true},
      {"\\\\server\\share", true},
      {"C:\\Never\\Visited", true},
      {"", false},
      {"Pictures", false},  // exists relative to the current folder, still refused
      {"C:Shots", false},
      {"C:\\notes.txt", false},
      {"C:\\Missing", false},
  };
  for (const auto& c : cases) {
    RecordingPickerHost host;
    host.folders = {L"C:\\", L"C:\\Shots", L"c:/Shots", L"\\\\server\\share", L"C:\\Never\\Visited", L"Pictures"};
    const core::Settings before = host.settings();
    open_folder_picker(host);
    host.type(c.typed);
    use_picked_folder(host);
    if (c.accepted) {
      ASSERT_EQ(host.saved.size(), 1u) << c.typed;
      core::Settings expected = before;
      expected.folder = core::path_from_utf8(c.typed);
      EXPECT_EQ(host.saved[0], expected) << c.typed;
      EXPECT_EQ(host.settings(), expected) << c.typed;
      EXPECT_EQ(host.files_shown, 1) << c.typed;
      EXPECT_FALSE(host.folder_picker()) << c.typed;
    } else {
      EXPECT_TRUE(host.saved.empty()) << c.typed;
      EXPECT_EQ(host.settings(), before) << c.typed;
      EXPECT_EQ(host.status(), "Enter the full path to an existing folder") << c.typed;
      EXPECT_TRUE(host.folder_picker()) << c.typed;
    }
  }
}

// The save is attempted once but fails. The settings in memory stay as before, the status shows
// the save error, the picker stays open and no files are shown.
TEST(UsePickedFolder, AFailedSaveKeepsTheSettingsAndThePicker) {
  RecordingPickerHost host;
  host.folders = {L"C:\\", L"C:\\Shots"};
  host.save_error = "Access is denied. (os error 5)";
  const core::Settings before = host.settings();
  open_folder_picker(host);
  host.type("C:\\Shots");
  use_picked_folder(host);
  EXPECT_EQ(host.saved.size(), 1u);
  EXPECT_EQ(host.settings(), before);
  EXPECT_EQ(host.status(), "Access is denied. (os error 5)");  // the first message only
  EXPECT_TRUE(host.folder_picker());
  EXPECT_EQ(host.files_shown, 0);
}

// The placeholder and the refusal for an empty field come in Russian. With no picker open,
// use_picked_folder leaves the status empty.
TEST(UsePickedFolder, SpeaksRussianWhenTheSettingsDo) {
  RecordingPickerHost host;
  host.settings().language = core::Language::Ru;
  open_folder_picker(host);
  EXPECT_EQ(host.folder_picker()->path_field->placeholder(), "Путь к папке");
  use_picked_folder(host);
  EXPECT_EQ(host.status(), "Введите полный путь к существующей папке");
  RecordingPickerHost closed;
  use_picked_folder(closed);
  EXPECT_FALSE(closed.status());
}

}  // namespace
}  // namespace nesk::studio::panel
