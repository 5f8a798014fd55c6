/*
 * Tests the path helpers behind the folder picker: the parent of a folder, whether typed text is
 * an absolute folder, and the start folder. start_folder takes an injected existence check; the
 * last test uses the real file system for is_existing_folder.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "studio/panel/folder_picker/folder_paths.h"
#include "support/temp_folder.h"

namespace nesk::studio::panel {
namespace {

// Trailing separators, even doubled ones, are ignored before the last component is dropped. A
// first-level folder's parent is the root with its separator, and forward slashes are kept. A
// root, an empty path and a relative name have no parent.
TEST(ParentFolder, DropsTheLastComponent) {
  const struct {
    const wchar_t* path;
    std::optional<std::wstring> parent;
  } cases[] = {
      {L"C:\\", std::nullopt},
      {L"C:\\Users", L"C:\\"},
      {L"C:\\Users\\", L"C:\\"},
      {L"C:\\Windows\\System32", L"C:\\Windows"},
      {L"C:\\Windows\\System32\\\\", L"C:\\Windows"},
      {L"D:/Shots/2024", L"D:/Shots"},
      {L"", std::nullopt},
      {L"Pictures", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<std::filesystem::path> parent = parent_folder(c.path);
    EXPECT_EQ(parent ? std::optional<std::wstring>(parent->native()) : std::nullopt, c.parent) << c.path;
  }
}

// Absolute means a letter, a colon and a separator, or two leading separators (UNC or "\\?\"). A
// drive-relative path, a rooted path without a drive, a digit drive and a leading space are all
// refused.
TEST(AbsoluteFolderText, NeedsADriveRootOrTwoSeparators) {
  const struct {
    const char* text;
    bool absolute;
  } cases[] = {
      {"C:\\", true},           {"c:/Shots", true},    {"\\\\server\\share", true}, {"\\\\?\\C:\\Shots", true},
      {"//server/share", true}, {"", false},           {"Pictures", false},         {"C:", false},
      {"C:Shots", false},       {"\\Shots", false},    {"1:\\Shots", false},        {" C:\\Shots", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_absolute_folder_text(c.text), c.absolute) << c.text;
}

// Parents of the setting are tried until is_folder accepts one; a trailing separator makes no
// difference. When nothing matches, as with the missing Q: drive or an empty setting, the start is
// C:\.
TEST(StartFolder, IsTheNearestExistingFolder) {
  const std::set<std::wstring> existing = {L"D:\\Shots", L"D:\\", L"C:\\"};
  const auto is_folder = [&](const std::filesystem::path& p) { return existing.contains(p.native()); };
  const struct {
    const wchar_t* setting;
    const wchar_t* start;
  } cases[] = {
      {L"D:\\Shots", L"D:\\Shots"},
      {L"D:\\Shots\\2024", L"D:\\Shots"},
      {L"D:\\Shots\\2024\\June\\", L"D:\\Shots"},
      {L"Q:\\Gone\\Shots", L"C:\\"},
      {L"", L"C:\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(start_folder(c.setting, is_folder).native(), c.start) << c.setting;
}

// Index 0 is A and index 25 is Z; the result is a narrow string.
TEST(DriveRoot, IsTheLetterColonAndSeparator) {
  EXPECT_EQ(drive_root(0), "A:\\");
  EXPECT_EQ(drive_root(2), "C:\\");
  EXPECT_EQ(drive_root(25), "Z:\\");
}

// A trailing separator is accepted; a file, a missing path and an empty path are not folders.
TEST(ExistingFolder, FollowsTheRealFileSystem) {
  testing::TempFolder temp;
  ASSERT_TRUE(CreateDirectoryW((temp / L"Shots").c_str(), nullptr));
  testing::write_bytes(temp / L"file.txt", "x");
  EXPECT_TRUE(is_existing_folder(temp / L"Shots"));
  EXPECT_TRUE(is_existing_folder((temp / L"Shots").native() + L"\\"));
  EXPECT_FALSE(is_existing_folder(temp / L"file.txt"));
  EXPECT_FALSE(is_existing_folder(temp / L"missing"));
  EXPECT_FALSE(is_existing_folder(L""));
}

}  // namespace
}  // namespace nesk::studio::panel
