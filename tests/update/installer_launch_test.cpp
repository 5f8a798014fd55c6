/*
 * Tests launch_installer, which checks a downloaded installer against a signed release and starts
 * it with /S /UPDATE and NESK_UPDATE_DIR and NESK_UPDATE_PID in its environment. The fake
 * installer copied into place writes installer.log beside itself, so the tests read that log to
 * see whether and how it was started. Failures must leave no log, and the calling process's own
 * environment must stay unchanged.
 */
#include "update/installer_launch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/unicode.h"
#include "release_signer.h"
#include "support/temp_folder.h"
#include "test_release_keys.h"
#include "update/installer.h"

namespace nesk::update {
namespace {

using nesk::testing::TempFolder;

// An endpoint that no test here reaches: the start never uses the network.
UpdateEndpoint offline_endpoint() { return UpdateEndpoint{"localhost", 9, testing::test_key_public, HttpTimeouts{}}; }

class LaunchInstaller : public ::testing::Test {
 protected:
  // The updates path holds Cyrillic letters and a space, and the release is signed over the copied
  // file's exact size and SHA-256, so an unchanged file verifies.
  void SetUp() override {
    updates_ = folder_ / L"Профиль Пользователя\\updates";
    std::filesystem::create_directories(updates_);
    ASSERT_TRUE(CopyFileW(NESK_FAKE_INSTALLER, (updates_ / L"pending-setup.exe").c_str(), FALSE));
    const std::string bytes = nesk::testing::read_bytes(updates_ / L"pending-setup.exe");
    release_ = testing::signed_release("0.2.3", bytes.size(), testing::sha256_hex(bytes));
  }
  std::filesystem::path log_path() const { return updates_ / L"installer.log"; }
  // Waits up to 20 seconds because the installer runs as a separate process.
  std::string wait_for_log() const { return nesk::testing::read_when_written(log_path(), std::chrono::seconds(20)); }
  std::wstring app_folder() const { return (folder_ / L"Program Files\\nesk").wstring(); }

  TempFolder folder_;
  std::filesystem::path updates_;
  Release release_;
};

TEST_F(LaunchInstaller, StartsFromAFolderWithCyrillicLettersAndASpace) {
  // A lower-case stale NESK_UPDATE_DIR must be replaced, not passed on, while NESK_TEST_MARK shows
  // that other variables still reach the installer.
  SetEnvironmentVariableW(L"nesk_update_dir", L"stale");
  SetEnvironmentVariableW(L"NESK_TEST_MARK", L"1");
  const core::Status started = launch_installer(offline_endpoint(), release_, updates_, app_folder(), 4242);
  ASSERT_TRUE(started) << started.error().full_text();
  const std::string log = wait_for_log();
  EXPECT_NE(log.find("program=" + core::utf8_lossy((updates_ / L"pending-setup.exe").native()) + "\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("\nargs=/S /UPDATE\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nNESK_UPDATE_DIR=" + core::utf8_lossy(app_folder()) + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nNESK_UPDATE_PID=4242\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nNESK_TEST_MARK=1\n"), std::string::npos) << log;
  // No "stale" anywhere in the log proves the old variable was dropped rather than sent alongside
  // the new one.
  EXPECT_EQ(log.find("stale"), std::string::npos) << log;
  // The studio's own environment is left alone.
  wchar_t value[16] = {};
  // Names are matched case-insensitively here, so this finds the lower-case variable set above; 5
  // is the length of "stale" without its null.
  EXPECT_EQ(GetEnvironmentVariableW(L"NESK_UPDATE_DIR", value, 16), 5u);
  EXPECT_EQ(std::wstring(value), L"stale");
  EXPECT_EQ(GetEnvironmentVariableW(L"NESK_UPDATE_PID", value, 16), 0u);
  // Both variables are removed so later tests in the same process don't inherit them.
  SetEnvironmentVariableW(L"nesk_update_dir", nullptr);
  SetEnvironmentVariableW(L"NESK_TEST_MARK", nullptr);
}

// Each case must fail with its message, and the original bytes are written back after each case so
// one case can't affect the next.
TEST_F(LaunchInstaller, StartsNothingWhenAnythingFailsToVerify) {
  const std::string bytes = nesk::testing::read_bytes(updates_ / L"pending-setup.exe");
  struct Case {
    const char* name;
    std::function<Release()> prepare;
    std::string message;
  } cases[] = {
      {"not newer", [&] { return testing::signed_release(std::string(CURRENT_VERSION), release_.size, release_.sha256); },
       "the installed version is current"},
      {"older", [&] { return testing::signed_release("0.2.1", release_.size, release_.sha256); },
       "the installed version is current"},
      {"forged release",
       [&] {
         // Changing the version after signing breaks the signature.
         Release r = release_;
         r.version = "0.2.4";
         return r;
       },
       "invalid release signature"},
      {"changed length",
       [&] {
         nesk::testing::write_bytes(updates_ / L"pending-setup.exe", bytes + "x");
         return release_;
       },
       "installer length mismatch"},
      {"changed bytes",
       [&] {
         std::string changed = bytes;
         // Flipping one bit keeps the length, so the hash check, not the length check, catches it.
         changed[changed.size() / 2] ^= 1;
         nesk::testing::write_bytes(updates_ / L"pending-setup.exe", changed);
         return release_;
       },
       "installer failed integrity check"},
  };
  for (const Case& c : cases) {
    const Release release = c.prepare();
    const core::Status started = launch_installer(offline_endpoint(), release, updates_, app_folder(), 4242);
    ASSERT_FALSE(started) << c.name;
    EXPECT_EQ(started.error().message, c.message) << c.name;
    nesk::testing::write_bytes(updates_ / L"pending-setup.exe", bytes);
  }
  // Gives a wrongly started installer time to write its log before checking that none exists.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::filesystem::exists(log_path()));
}

// Another handle holds the file open for writing and shares only reading, so the launch's own open
// fails with a sharing violation and nothing is started.
TEST_F(LaunchInstaller, FileHeldOpenForWritingBlocksTheStart) {
  HANDLE writer = CreateFileW((updates_ / L"pending-setup.exe").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  const core::Status started = launch_installer(offline_endpoint(), release_, updates_, app_folder(), 4242);
  CloseHandle(writer);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().message, core::os_error(ERROR_SHARING_VIOLATION).message);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::filesystem::exists(log_path()));
}

}  // namespace
}  // namespace nesk::update
