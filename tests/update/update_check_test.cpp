/*
 * Checks check_for_update_at against the local HTTPS host from local_host.h, with the clock passed
 * in as kNow. A check uses the cached release while it is younger than 43,200 s. Otherwise, or
 * when forced, or when the cache is missing or does not verify, it fetches MANIFEST_PATH. It
 * verifies the manifest and caches it with the current time. Any failed fetch leaves the old cache
 * file byte for byte as it was. The fixture skips every test when the host is not running.
 */
#include "update/update_check.h"

#include <gtest/gtest.h>

#include "local_host.h"
#include "release_signer.h"
#include "support/temp_folder.h"
#include "update/release_json.h"
#include "update/update_cache.h"

namespace nesk::update {
namespace {

using nesk::testing::TempFolder;
using testing::LocalHost;

// A fixed "now" so cache ages are exact.
constexpr std::uint64_t kNow = 1800000000;
const std::string kSha(64, 'd');

class UpdateCheck : public ::testing::Test {
 protected:
  // The host is shared across tests, so the manifest is served anew and the request log cleared
  // before each test.
  void SetUp() override {
    std::string reason;
    host_ = LocalHost::get(&reason);
    if (!host_) GTEST_SKIP() << reason;
    endpoint_ = host_->endpoint();
    host_->serve(MANIFEST_PATH, release_json(offered_));
    host_->clear_requests();
  }
  void TearDown() override {
    // Removes the manifest so no later test sees it; skipped when the host never started.
    if (host_) host_->remove(MANIFEST_PATH);
  }
  std::size_t requests() const { return host_->requests().size(); }

  const LocalHost* host_ = nullptr;
  UpdateEndpoint endpoint_;
  // offered_ is what the host serves and older_ is what tests put in the cache, so the result
  // shows which one was used.
  const Release offered_ = testing::signed_release("0.2.3", 1048576, kSha);
  const Release older_ = testing::signed_release("0.2.1", 1000, kSha);
  TempFolder folder_;
};

TEST_F(UpdateCheck, FetchesVerifiesAndCaches) {
  const auto updates = folder_ / L"data\\updates";
  const auto checked = check_for_update_at(endpoint_, updates, false, kNow);
  ASSERT_TRUE(checked) << checked.error().full_text();
  EXPECT_EQ(checked.value(), offered_);
  // The new cache carries kNow as its check time.
  EXPECT_EQ(read_cache(updates, endpoint_.public_key), (Cached{kNow, offered_}));
  EXPECT_EQ(host_->requests(), std::vector<std::string>{"/nesk/latest.json"});
}

TEST_F(UpdateCheck, CacheAgeDecidesWhetherToAsk) {
  struct Case {
    const char* name;
    std::uint64_t checked;
    bool force;
    bool asks;
  } cases[] = {
      {"43,199 s old", kNow - 43199, false, false},
      {"43,200 s old", kNow - 43200, false, true},
      {"checked in the future", kNow + 1, false, true},
      {"fresh but forced", kNow - 10, true, true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ASSERT_TRUE(write_cache(folder / L"stable.json", true, Cached{c.checked, older_}));
    // Cleared per case so requests() counts only this case's fetch.
    host_->clear_requests();
    const auto checked = check_for_update_at(endpoint_, folder.path(), c.force, kNow);
    ASSERT_TRUE(checked) << c.name << ": " << checked.error().full_text();
    EXPECT_EQ(requests(), c.asks ? 1u : 0u) << c.name;
    EXPECT_EQ(checked.value(), c.asks ? offered_ : older_) << c.name;
    // The stored check time changes only when the host was asked.
    EXPECT_EQ(read_cache(folder.path(), endpoint_.public_key)->checked, c.asks ? kNow : c.checked) << c.name;
  }
}

TEST_F(UpdateCheck, TamperedCacheIsFetchedAgain) {
  Cached cached{kNow - 5, older_};
  // Changing the size after signing makes the cached release fail verification, so it counts as no
  // cache even though it is only 5 s old.
  cached.release.size += 1;
  ASSERT_TRUE(write_cache(folder_ / L"stable.json", true, cached));
  const auto checked = check_for_update_at(endpoint_, folder_.path(), false, kNow);
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked.value(), offered_);
  EXPECT_EQ(requests(), 1u);
}

TEST_F(UpdateCheck, BadManifestsFailAndKeepTheStaleCache) {
  const std::string good = release_json(offered_);
  // Replaces only the first occurrence in the good manifest, as in the release JSON test.
  auto with = [&](std::string from, std::string to) {
    std::string body = good;
    body.replace(body.find(from), from.size(), to);
    return body;
  };
  // Signs releases that break content rules, so those rules and not the signature refuse them.
  auto signed_json = [](Release r) {
    r.signature = testing::sign_bytes(release_text(r));
    return release_json(r);
  };
  struct Case {
    const char* name;
    std::string body;
    std::string rule;
    const char* message;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + good, "", "release manifest"},
      {"float", with("\"schema\":1", "\"schema\":1.0"), "", "release manifest"},
      {"size as a string", with("\"size\":1048576", "\"size\":\"1048576\""), "", "release manifest"},
      {"duplicate member", with("{", "{\"schema\":1,"), "", "release manifest"},
      {"trailing bytes", good + "]", "", "release manifest"},
      {"overflowing number", with("\"size\":1048576", "\"size\":99999999999999999999"), "", "release manifest"},
      {"empty body", "", R"({"length": 0})", "release manifest"},
      {"cut short", good, R"({"cut": 40})", "release manifest"},
      {"unsupported schema", signed_json(Release{2, "0.2.3", 5, kSha, ""}), "", "unsupported release"},
      {"pre-release", signed_json(Release{1, "0.3.0-beta.1", 5, kSha, ""}), "", "unsupported release"},
      {"build part", signed_json(Release{1, "0.3.0+build.5", 5, kSha, ""}), "", "unsupported release"},
      {"size 0", signed_json(Release{1, "0.2.3", 0, kSha, ""}), "", "invalid package metadata"},
      {"size over 128 MiB", signed_json(Release{1, "0.2.3", INSTALLER_MAX_BYTES + 1, kSha, ""}), "",
       "invalid package metadata"},
      {"upper-case digest", signed_json(Release{1, "0.2.3", 5, std::string(64, 'D'), ""}), "",
       "invalid package metadata"},
      {"digest of 63", signed_json(Release{1, "0.2.3", 5, std::string(63, 'd'), ""}), "", "invalid package metadata"},
      {"\"v0.2.3\"", signed_json(Release{1, "v0.2.3", 5, kSha, ""}), "", "invalid semantic version \"v0.2.3\""},
      {"other key signed",
       with(offered_.signature, testing::sign_bytes(release_text(offered_), testing::SigningKey::Other)), "",
       "invalid release signature"},
      {"manifest of 8193 bytes", with("{", "{\"pad\":\"" + std::string(8193 - good.size() - 9, ' ') + "\","), "",
       "download exceeds the expected size"},
      {"redirect", good, R"({"status": 302, "location": "/nesk/other.json"})", "CDN HTTP 302"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // 50,000 s is older than the 43,200 s limit, so every case asks the host.
    ASSERT_TRUE(write_cache(folder / L"stable.json", true, Cached{kNow - 50000, older_}));
    const std::string before = nesk::testing::read_bytes(folder / L"stable.json");
    host_->serve(MANIFEST_PATH, c.body);
    // serve drops any rule for the path, so the rule must be set after it.
    if (!c.rule.empty()) host_->rule(MANIFEST_PATH, c.rule);
    const auto checked = check_for_update_at(endpoint_, folder.path(), false, kNow);
    ASSERT_FALSE(checked) << c.name;
    EXPECT_EQ(checked.error().message, c.message) << c.name << ": " << checked.error().full_text();
    // A failed check must not touch the cache file at all.
    EXPECT_EQ(nesk::testing::read_bytes(folder / L"stable.json"), before) << c.name;
    EXPECT_EQ(read_cached_release(folder.path(), endpoint_.public_key), older_) << c.name;
  }
  // The redirect is not followed: no request other than the manifest ever reaches the host.
  for (const std::string& request : host_->requests()) EXPECT_EQ(request, "/nesk/latest.json");
}

TEST_F(UpdateCheck, ManifestAtTheByteCapIsRead) {
  const std::string good = release_json(offered_);
  std::string body = good;
  // The same 9 characters of overhead make the body exactly 8192 bytes, the largest manifest
  // allowed.
  body.insert(1, "\"pad\":\"" + std::string(8192 - good.size() - 9, ' ') + "\",");
  ASSERT_EQ(body.size(), MANIFEST_MAX_BYTES);
  host_->serve(MANIFEST_PATH, body);
  // Forced, so the manifest is fetched without any cache present.
  const auto checked = check_for_update_at(endpoint_, folder_.path(), true, kNow);
  ASSERT_TRUE(checked) << checked.error().full_text();
  // The extra member is not kept.
  EXPECT_EQ(nesk::testing::read_bytes(folder_ / L"stable.json"), cached_json(Cached{kNow, offered_}));
}

TEST_F(UpdateCheck, UnwritableFolderFailsTheCheck) {
  nesk::testing::write_bytes(folder_ / L"file", "not a folder");
  // A file where a folder should be makes the cache write fail. The error text includes the OS
  // error code.
  const auto checked = check_for_update_at(endpoint_, folder_ / L"file\\updates", false, kNow);
  ASSERT_FALSE(checked);
  EXPECT_NE(checked.error().message.find("(os error "), std::string::npos) << checked.error().message;
}

}  // namespace
}  // namespace nesk::update
