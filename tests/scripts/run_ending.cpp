// A test program whose ending the tests of scripts/wine-run choose: it ends normally, is killed
// once its report is written, or is killed in its last test after a copy of itself has run.
// Killed means ended with the status Wine's SIGKILL gives a run (137).
//
// Usage: run_ending.exe <pass|killed-after-report|killed-after-copy|fail-then-killed> [gtest flags]

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr UINT kKilled = 128 + 9;

std::string g_ending;

void kill_self() { TerminateProcess(GetCurrentProcess(), kKilled); }

TEST(RunEnding, StartsACopyOfItself) {
  if (g_ending != "killed-after-copy") GTEST_SKIP() << "only before a kill in the last test";
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  // The copy runs one passing test, as a test that checks how a program starts would.
  std::wstring command = L"\"" + std::wstring(self) + L"\" pass --gtest_filter=RunEnding.Passes";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

TEST(RunEnding, Passes) {}

TEST(RunEnding, FailsWhenAsked) { EXPECT_NE(g_ending, "fail-then-killed"); }

TEST(RunEnding, IsKilledInItsLastTestWhenAsked) {
  if (g_ending == "killed-after-copy") kill_self();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) g_ending = argv[1];
  const int result = RUN_ALL_TESTS();
  const bool listing = GTEST_FLAG_GET(list_tests);
  if (!listing && (g_ending == "killed-after-report" || g_ending == "fail-then-killed")) kill_self();
  return result;
}
