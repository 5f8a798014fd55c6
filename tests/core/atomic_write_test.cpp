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

std::wstring temp_name(std::uint64_t n) {
  return L".nesk-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n) + L".tmp";
}

TEST(WriteAtomic, CreatesMissingFoldersAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const auto target = folder / L"a\\b\\c\\state.json";
  ASSERT_TRUE(write_atomic(target, "hello"));
  EXPECT_EQ(testing::read_bytes(target), "hello");
  EXPECT_EQ(testing::folder_entries(target.parent_path()), std::vector<std::wstring>{L"state.json"});
}

TEST(WriteAtomic, ReplacesExistingContent) {
  TempFolder folder;
  const auto target = folder / L"state.json";
  testing::write_bytes(target, "old content that is longer");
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
  EXPECT_NE(error.message[error.message.size() - 14], ' ') << "trailing white space kept";
}

TEST(OsError, CodeWithoutSystemTextIsTheCodeAlone) {
  EXPECT_EQ(os_error(36984440).message, "(os error 36984440)");
}

TEST(Error, FullTextFollowsTheMessageWithEachCauseAfterAColon) {
  const struct {
    Error error;
    const char* full_text;
  } cases[] = {{{"Could not save", {}}, "Could not save"},
               {{"Could not save", {"disk full"}}, "Could not save: disk full"},
               {{"Could not save", {"disk full", "retry"}}, "Could not save: disk full: retry"}};
  for (const auto& c : cases) EXPECT_EQ(c.error.full_text(), c.full_text);
}

TEST(DataDir, PortableFlagBesideTheExecutable) {
  TempFolder exe_folder;
  const auto per_user = data_dir_for(exe_folder.path());
  EXPECT_EQ(per_user.filename(), L"tavrin.nesk");
  EXPECT_EQ(per_user.parent_path(), known_folder(FOLDERID_LocalAppData).value());

  testing::write_bytes(exe_folder / L"portable.flag", "");
  EXPECT_EQ(data_dir_for(exe_folder.path()), exe_folder / L"data");
  EXPECT_FALSE(path_exists(exe_folder / L"data")) << "data_dir never creates the folder";

  DeleteFileW((exe_folder / L"portable.flag").c_str());
  EXPECT_EQ(data_dir_for(exe_folder.path()), per_user);
}

constexpr wchar_t kReportVariable[] = L"NESK_DATA_DIR_REPORT";

// Run only inside a copy of this program started by FollowsTheRunningExecutable: writes the
// folder data_dir() names into the file the variable names.
TEST(DataDir, ReportsItsFolderWhenAsked) {
  wchar_t report[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(kReportVariable, report, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) GTEST_SKIP() << "only in a copy started by FollowsTheRunningExecutable";
  const std::wstring folder = data_dir().wstring();
  testing::write_bytes(report, std::string_view(reinterpret_cast<const char*>(folder.data()), folder.size() * sizeof(wchar_t)));
}

// A copy of this program, started from another working folder, reports the folder its own
// data_dir() chose.
std::wstring data_dir_of_copy(const std::filesystem::path& exe, const std::filesystem::path& working_folder) {
  const std::filesystem::path report = working_folder / L"report.bin";
  DeleteFileW(report.c_str());
  SetEnvironmentVariableW(kReportVariable, report.c_str());
  std::wstring command = L"\"" + exe.wstring() + L"\" --gtest_filter=DataDir.ReportsItsFolderWhenAsked";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                      working_folder.c_str(), &startup, &process);
  SetEnvironmentVariableW(kReportVariable, nullptr);
  if (!started) return L"(not started)";
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 9);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const std::string bytes = testing::read_bytes(report);
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

TEST(DataDir, FollowsTheRunningExecutable) {
  TempFolder copy, elsewhere;
  const std::filesystem::path exe = copy / L"copied.exe";
  ASSERT_TRUE(CopyFileW(executable_path().value().c_str(), exe.c_str(), TRUE));
  // A flag in the working folder does not count: only the executable's folder decides.
  testing::write_bytes(elsewhere / L"portable.flag", "");
  EXPECT_EQ(data_dir_of_copy(exe, elsewhere.path()), (known_folder(FOLDERID_LocalAppData).value() / L"tavrin.nesk").wstring());
  testing::write_bytes(copy / L"portable.flag", "");
  EXPECT_EQ(data_dir_of_copy(exe, elsewhere.path()), (copy / L"data").wstring());
}

}  // namespace
}  // namespace nesk::core
