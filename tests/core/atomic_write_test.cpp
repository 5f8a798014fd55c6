/*
 * Tests write_atomic, os_error's message and the choice of data folder, using throwaway folders.
 * The write cases check four things: missing folders are created, existing content is replaced
 * byte for byte, a taken temporary name is skipped, and a failure leaves the target untouched with
 * no temporary file behind.
 */
#include "core/atomic_write.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <knownfolders.h>

#include "core/data_dir.h"
#include "core/file_system.h"
#include "support/temp_folder.h"

namespace nesk::core {
namespace {

using testing::TempFolder;

// The temporary name the tests expect beside the target: process id and counter value, such as
// ".nesk-1234-7.tmp".
std::wstring temp_name(std::uint64_t n) {
  return L".nesk-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n) + L".tmp";
}

TEST(WriteAtomic, CreatesMissingFoldersAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const auto target = folder / L"a\\b\\c\\state.json";
  ASSERT_TRUE(write_atomic(target, "hello"));
  EXPECT_EQ(testing::read_bytes(target), "hello");
  // Only the target is left in its folder, so no temporary file remained.
  EXPECT_EQ(testing::folder_entries(target.parent_path()), std::vector<std::wstring>{L"state.json"});
}

TEST(WriteAtomic, ReplacesExistingContent) {
  TempFolder folder;
  const auto target = folder / L"state.json";
  testing::write_bytes(target, "old content that is longer");
  // A NUL inside nine explicit bytes shows the content is written by length, and the shorter text
  // leaves no tail of the old one.
  ASSERT_TRUE(write_atomic(target, std::string("new\0bytes", 9)));
  EXPECT_EQ(testing::read_bytes(target), std::string("new\0bytes", 9));
}

TEST(WriteAtomic, SkipsStaleTemporaryName) {
  TempFolder folder;
  const std::uint64_t next = temp_file_counter().load();
  testing::write_bytes(folder / temp_name(next), "left by a crash");
  ASSERT_TRUE(write_atomic(folder / L"state.json", "fresh"));
  EXPECT_EQ(testing::read_bytes(folder / L"state.json"), "fresh");
  EXPECT_EQ(testing::read_bytes(folder / temp_name(next)), "left by a crash");
  // The stale file sits at the counter's next value; the counter moved on by two, past the taken
  // name and the one used.
  EXPECT_EQ(temp_file_counter().load(), next + 2);
}

TEST(WriteAtomic, FailedMoveKeepsTargetAndRemovesTemporaryFile) {
  TempFolder folder;
  // A folder in the target's place cannot be replaced by a file.
  const auto target = folder / L"state.json";
  CreateDirectoryW(target.c_str(), nullptr);
  testing::write_bytes(target / L"inside.txt", "kept");
  const Status written = write_atomic(target, "new");
  ASSERT_FALSE(written);
  // The failure text ends with the OS error suffix that os_error adds.
  EXPECT_NE(written.error().message.find(" (os error "), std::string::npos) << written.error().message;
  EXPECT_EQ(testing::read_bytes(target / L"inside.txt"), "kept");
  EXPECT_EQ(testing::folder_entries(folder.path()), std::vector<std::wstring>{L"state.json"});
}

TEST(WriteAtomic, FileInPlaceOfParentFolderFailsWithoutLeftovers) {
  TempFolder folder;
  testing::write_bytes(folder / L"blocker", "a file");
  ASSERT_FALSE(write_atomic(folder / L"blocker\\state.json", "x"));
  EXPECT_EQ(testing::folder_entries(folder.path()), std::vector<std::wstring>{L"blocker"});
  EXPECT_EQ(testing::read_bytes(folder / L"blocker"), "a file");
}

TEST(WriteAtomic, TargetWithoutParentIsAnError) {
  // Neither a bare file name nor a drive root has a parent folder to write into.
  for (const wchar_t* target : {L"state.json", L"C:\\"}) {
    const Status written = write_atomic(target, "x");
    ASSERT_FALSE(written) << target;
    EXPECT_EQ(written.error().message, "Missing parent folder");
  }
}

TEST(OsError, CarriesSystemTextAndCode) {
  const Error error = os_error(ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(error.message.ends_with(" (os error 2)")) << error.message;
  EXPECT_GT(error.message.size(), std::string(" (os error 2)").size());
  // The suffix " (os error 2)" is 13 characters, so index size - 14 is the last character of the
  // system text, which must not be white space.
  EXPECT_NE(error.message[error.message.size() - 14], ' ') << "trailing white space kept";
  EXPECT_EQ((Error{"Could not save", {"disk full", "retry"}}).full_text(), "Could not save · disk full · retry");
}

TEST(DataDir, PortableFlagBesideTheExecutable) {
  TempFolder exe_folder;
  const auto per_user = data_dir_for(exe_folder.path());
  EXPECT_EQ(per_user.filename(), L"tavrin.nesk");
  EXPECT_EQ(per_user.parent_path(), known_folder(FOLDERID_LocalAppData).value());

  // An empty portable.flag beside the executable moves the data folder to "data" next to it;
  // deleting the flag moves it back.
  testing::write_bytes(exe_folder / L"portable.flag", "");
  EXPECT_EQ(data_dir_for(exe_folder.path()), exe_folder / L"data");
  EXPECT_FALSE(path_exists(exe_folder / L"data")) << "data_dir never creates the folder";

  DeleteFileW((exe_folder / L"portable.flag").c_str());
  EXPECT_EQ(data_dir_for(exe_folder.path()), per_user);
}

TEST(DataDir, FollowsTheRunningExecutable) {
  EXPECT_EQ(data_dir(), data_dir_for(executable_path().value().parent_path()));
  EXPECT_TRUE(executable_path().value().native().ends_with(L"core_tests.exe"));
}

}  // namespace
}  // namespace nesk::core
