/*
 * Checks that remove_stale_temp_files deletes only temp files named ".nesk-<pid>-<n>.tmp" whose
 * writer process has ended. Real process ids are needed, so Suspended starts cmd.exe without
 * letting it run. Ending one such process gives an id known to belong to a finished process, while
 * a running one stays alive for the test. The second test shows write_cache doing the same sweep
 * in its folder before it writes.
 */
#include "update/stale_temp_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include "release_signer.h"
#include "support/temp_folder.h"
#include "update/update_cache.h"

namespace nesk::update {
namespace {

using nesk::testing::TempFolder;

// A process that is started suspended, so it runs until ended here.
struct Suspended {
  // Suspended keeps the process from running and exiting by itself, so its id stays in use until
  // end() is called.
  PROCESS_INFORMATION info{};
  Suspended() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    wchar_t command[] = L"cmd.exe /c exit";
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info))
      ADD_FAILURE() << "cannot start cmd.exe";
  }
  ~Suspended() { end(); }
  // Waiting before closing the handles makes sure the process has really ended when end() returns.
  // Clearing hProcess then makes a second call do nothing, for example from the destructor.
  void end() {
    if (!info.hProcess) return;
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, 5000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    info.hProcess = nullptr;
  }
};

// The name pattern the sweep recognizes: ".nesk-" + decimal pid + "-" + counter + ".tmp".
std::wstring temp_name(DWORD pid, int n) {
  return L".nesk-" + std::to_wstring(pid) + L"-" + std::to_wstring(n) + L".tmp";
}

TEST(StaleTempFiles, RemovesOnlyFilesOfEndedWriters) {
  TempFolder folder;
  Suspended ended, running;
  // The id is read before end() so it is still known after the process is gone.
  const DWORD ended_pid = ended.info.dwProcessId;
  ended.end();
  // Files of a live writer or of this process, a non-numeric pid, a name without the leading dot
  // and unrelated files must all survive.
  const std::vector<std::wstring> kept = {temp_name(running.info.dwProcessId, 0), temp_name(GetCurrentProcessId(), 7),
                                          L".nesk-x-1.tmp", L"nesk-1-1.tmp", L"pending-setup.exe"};
  for (const std::wstring& name : kept) nesk::testing::write_bytes(folder / name, "x");
  // A 1 MiB file shows size does not matter; ended writers' files go whatever they hold.
  nesk::testing::write_bytes(folder / temp_name(ended_pid, 0), std::string(1 << 20, 'x'));
  nesk::testing::write_bytes(folder / temp_name(ended_pid, 12), "x");

  remove_stale_temp_files(folder.path());
  std::vector<std::wstring> expected = kept;
  // Sorted so the comparison does not depend on the order of folder entries.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(nesk::testing::folder_entries(folder.path()), expected);
}

TEST(StaleTempFiles, CacheWriterSweepsBeforeWriting) {
  TempFolder folder;
  Suspended ended;
  const DWORD ended_pid = ended.info.dwProcessId;
  ended.end();
  nesk::testing::write_bytes(folder / temp_name(ended_pid, 3), "left by a closed studio");
  // Only stable.json is written here; the stale temp file must be gone afterwards.
  ASSERT_TRUE(write_cache(folder / L"stable.json", true,
                          Cached{1, testing::signed_release("0.2.3", 1, std::string(64, 'f'))}));
  EXPECT_EQ(nesk::testing::folder_entries(folder.path()), std::vector<std::wstring>{L"stable.json"});
}

}  // namespace
}  // namespace nesk::update
