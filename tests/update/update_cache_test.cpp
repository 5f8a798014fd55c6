/*
 * Checks the update cache file stable.json, which holds a check time and a signed release as
 * compact JSON. write_cache writes it and read_cache reads it back; the reader treats anything
 * damaged, oversized or signed by another key as no cache. The reader allows whitespace and extra
 * members up to CACHE_MAX_BYTES. Data past that cap is never read, so a document that ends within
 * the cap is enough.
 */
#include "update/update_cache.h"

#include <gtest/gtest.h>

#include "release_signer.h"
#include "support/temp_folder.h"
#include "test_release_keys.h"

namespace nesk::update {
namespace {

using nesk::testing::TempFolder;

// A fixed check time and a release signed by the test key, so it verifies with test_key_public.
const Cached kCached{1700000000, testing::signed_release("0.2.3", 1048576, std::string(64, 'c'))};

// read_cache takes the folder and reads stable.json inside it, checking the release with the test
// key.
std::optional<Cached> read(const TempFolder& folder) { return read_cache(folder.path(), testing::test_key_public); }

TEST(UpdateCache, WritesCompactJsonAndReadsItBack) {
  TempFolder folder;
  // The updates subfolder does not exist beforehand; the write still succeeds.
  ASSERT_TRUE(write_cache(folder / L"updates\\stable.json", true, kCached));
  const std::string bytes = nesk::testing::read_bytes(folder / L"updates\\stable.json");
  EXPECT_EQ(bytes, "{\"checked\":1700000000,\"release\":{\"schema\":1,\"version\":\"0.2.3\",\"size\":1048576,"
                   "\"sha256\":\"" + kCached.release.sha256 + "\",\"signature\":\"" + kCached.release.signature +
                   "\"}}");
  // read_cached_release gives just the release part of the same file.
  EXPECT_EQ(read_cache(folder / L"updates", testing::test_key_public), kCached);
  EXPECT_EQ(read_cached_release(folder / L"updates", testing::test_key_public), kCached.release);
  // No temp file or other entry is left next to stable.json after the write.
  EXPECT_EQ(nesk::testing::folder_entries(folder / L"updates"), std::vector<std::wstring>{L"stable.json"});
  // A bare file name has no parent folder and is refused with that message.
  EXPECT_EQ(write_cache(L"stable.json", true, kCached).error().message, "Missing parent folder");
}

TEST(UpdateCache, DamagedOrForeignFilesAreNoCache) {
  const std::string good = cached_json(kCached);
  std::string tampered = good;
  tampered.replace(tampered.find("1048576"), 7, "1048577");
  std::string padded = good;
  padded.insert(padded.size() - 1, CACHE_MAX_BYTES, ' ');  // ends after the first 16384 bytes
  std::string spaced = good;
  spaced.replace(spaced.find(",\"release\""), 1, " ,\n\t\"notes\": [1, {\"x\": 2}], ");
  // "whitespace up to the cap" puts junk only after CACHE_MAX_BYTES, so the reader never sees it.
  // "tampered" stays valid JSON but its signature no longer matches.
  struct Case {
    const char* name;
    std::string bytes;
    bool cached;
  } cases[] = {
      {"as written", good, true},
      {"extra members and whitespace", spaced, true},
      {"whitespace up to the cap", good + std::string(CACHE_MAX_BYTES - good.size(), ' ') + "junk", true},
      {"tampered", tampered, false},
      {"cut", good.substr(0, good.size() - 3), false},
      {"document ending after the cap", padded, false},
      {"byte-order mark", "\xEF\xBB\xBF" + good, false},
      {"checked as a float", "{\"checked\":1.5," + good.substr(good.find("\"release\"")), false},
      {"empty", "", false},
  };
  // Each case gets a fresh folder so no file from an earlier case is read.
  for (const Case& c : cases) {
    TempFolder folder;
    nesk::testing::write_bytes(folder / L"stable.json", c.bytes);
    EXPECT_EQ(read(folder).has_value(), c.cached) << c.name;
  }
  // A folder without stable.json yields no cache rather than an error.
  TempFolder empty;
  EXPECT_FALSE(read(empty));
}

TEST(UpdateCache, ForeignKeyMeansNoCache) {
  TempFolder folder;
  ASSERT_TRUE(write_cache(folder / L"stable.json", true, kCached));
  // The file itself is intact, but the release does not verify under the other key.
  EXPECT_FALSE(read_cache(folder.path(), testing::other_key_public));
}

}  // namespace
}  // namespace nesk::update
