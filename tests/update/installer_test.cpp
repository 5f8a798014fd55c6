/*
 * Tests the installer's host path and how ensure_installer and verify_installer fetch and check it
 * against the local host. A download lands in updates\pending-setup.exe, a matching file is reused
 * without a request, and a failed download leaves the previous file as it was with no extra files.
 * A release whose signature fails is refused before any request is made.
 */
#include "update/installer.h"

#include <gtest/gtest.h>

#include "local_host.h"
#include "release_signer.h"
#include "support/temp_folder.h"

namespace nesk::update {
namespace {

using nesk::testing::TempFolder;
using testing::LocalHost;

class Installer : public ::testing::Test {
 protected:
  // Serves the payload at the release's path and clears the log; TearDown removes it again because
  // every test shares the host's folder.
  void SetUp() override {
    std::string reason;
    host_ = LocalHost::get(&reason);
    if (!host_) GTEST_SKIP() << reason;
    endpoint_ = host_->endpoint();
    release_ = testing::signed_release("0.2.3", payload_.size(), testing::sha256_hex(payload_));
    path_ = installer_path(release_.version);
    host_->serve(path_, payload_);
    host_->clear_requests();
  }
  void TearDown() override {
    if (host_) host_->remove(path_);
  }
  std::filesystem::path target() const { return folder_ / L"updates\\pending-setup.exe"; }

  const LocalHost* host_ = nullptr;
  UpdateEndpoint endpoint_;
  // 200000 bytes plus 9 gives a 200009-byte payload, the size the release is signed over.
  const std::string payload_ = std::string(200000, 'i') + "installer";
  Release release_;
  std::string path_;
  TempFolder folder_;
};

TEST_F(Installer, PathOnTheHost) {
  EXPECT_EQ(path_, "/nesk/releases/0.2.3/tavrin.nesk-0.2.3-setup-x64.exe");
}

TEST_F(Installer, DownloadsOnceAndReusesAMatchingFile) {
  const auto first = ensure_installer(endpoint_, release_, folder_ / L"updates");
  ASSERT_TRUE(first) << first.error().full_text();
  EXPECT_EQ(first.value(), target());
  EXPECT_EQ(nesk::testing::read_bytes(target()), payload_);
  EXPECT_EQ(host_->requests(), std::vector<std::string>{path_});
  // Only the final file remains, so nothing from the download is left beside it.
  EXPECT_EQ(nesk::testing::folder_entries(folder_ / L"updates"), std::vector<std::wstring>{L"pending-setup.exe"});

  host_->clear_requests();
  // A second call that finds a matching file makes no request at all.
  ASSERT_TRUE(ensure_installer(endpoint_, release_, folder_ / L"updates"));
  EXPECT_TRUE(host_->requests().empty());
}

TEST_F(Installer, ReplacesAnOlderFileWithoutComplaint) {
  // An existing file that doesn't match is replaced, not reported.
  nesk::testing::write_bytes(folder_ / L"updates\\pending-setup.exe", "an older installer");
  ASSERT_TRUE(ensure_installer(endpoint_, release_, folder_ / L"updates"));
  EXPECT_EQ(nesk::testing::read_bytes(target()), payload_);
}

TEST_F(Installer, BadDownloadsLeaveNothingBehind) {
  struct Case {
    const char* name;
    std::string served;
    std::string rule;
    std::string sha256;  // empty: the payload's
    const char* message;
  } cases[] = {
      {"one byte short", payload_.substr(1), "", "", "installer failed integrity check"},
      {"one byte long", payload_ + "!", "", "", "download exceeds the expected size"},
      {"cut short", payload_, R"({"cut": 100000})", "", "installer failed integrity check"},
      {"wrong digest", payload_, "", std::string(64, 'e'), "installer failed integrity check"},
      {"missing", "", "", "", "CDN HTTP 404"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    nesk::testing::write_bytes(folder / L"pending-setup.exe", "previous");
    // A release signed over 64 'e' characters has a valid signature but a digest the payload can't
    // match.
    const Release release = c.sha256.empty() ? release_ : testing::signed_release("0.2.3", payload_.size(), c.sha256);
    if (c.served.empty()) {
      host_->remove(path_);
    } else {
      host_->serve(path_, c.served);
      if (!c.rule.empty()) host_->rule(path_, c.rule);
    }
    const auto ensured = ensure_installer(endpoint_, release, folder.path());
    ASSERT_FALSE(ensured) << c.name;
    EXPECT_EQ(ensured.error().message, c.message) << c.name;
    EXPECT_EQ(nesk::testing::read_bytes(folder / L"pending-setup.exe"), "previous") << c.name;
    EXPECT_EQ(nesk::testing::folder_entries(folder.path()), std::vector<std::wstring>{L"pending-setup.exe"})
        << c.name;
  }
}

TEST_F(Installer, RefusesAnUnverifiedRelease) {
  Release forged = release_;
  // Changing the size after signing breaks the signature.
  forged.size += 1;
  const auto ensured = ensure_installer(endpoint_, forged, folder_ / L"updates");
  ASSERT_FALSE(ensured);
  EXPECT_EQ(ensured.error().message, "invalid release signature");
  EXPECT_TRUE(host_->requests().empty());
}

TEST_F(Installer, VerifyKeepsTheFileLockedAgainstWriters) {
  nesk::testing::write_bytes(target(), payload_);
  // The result holds the file open and denies writers until close() is called.
  auto verified = verify_installer(release_, target());
  ASSERT_TRUE(verified) << verified.error().full_text();
  HANDLE writer = CreateFileW(target().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  verified.value().close();

  // A file one byte longer fails on its length before any hash is taken.
  nesk::testing::write_bytes(target(), payload_ + "x");
  EXPECT_EQ(verify_installer(release_, target()).error().message, "installer length mismatch");
}

}  // namespace
}  // namespace nesk::update
