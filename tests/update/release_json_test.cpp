/*
 * Checks release_json and parse_release. Writing gives one compact form with a fixed member order,
 * and reading that form gives back the same Release. The reader accepts whitespace, extra members,
 * any member order and JSON escapes. It refuses anything but one object with each required member
 * once and of the exact type, with integers in range and no bytes after it.
 */
#include "update/release_json.h"

#include <gtest/gtest.h>

namespace nesk::update {
namespace {

// A 64-character lower-case digest; its content does not matter to the reader.
const std::string kSha(64, 'b');
// The exact output expected from release_json: no spaces, and members in the order schema,
// version, size, sha256, signature.
const std::string kBody = R"({"schema":1,"version":"0.2.3","size":5,"sha256":")" + kSha + R"(","signature":"c2ln"})";

TEST(ReleaseJson, WritesTheCompactFormAndReadsItBack) {
  // Release is built in the same field order: schema, version, size, sha256, signature.
  const Release release{1, "0.2.3", 5, kSha, "c2ln"};
  EXPECT_EQ(release_json(release), kBody);
  const auto read = parse_release(kBody);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read.value(), release);
}

TEST(ReleaseJson, ReaderRules) {
  // Replaces only the first occurrence of from, so "{" edits the opening brace and "\"0.2.3\""
  // edits the version value.
  auto with = [](std::string from, std::string to) {
    std::string body = kBody;
    body.replace(body.find(from), from.size(), to);
    return body;
  };
  struct Case {
    const char* name;
    std::string body;
    bool accepted;
  } cases[] = {
      {"extra member and whitespace", with("{", " \r\n\t{\"notes\": {\"a\": [1, 2.5, null]},  ") + "\n ", true},
      {"members in another order",
       R"({"signature":"c2ln","sha256":")" + kSha + R"(","size":5,"version":"0.2.3","schema":1})", true},
      {"escaped text", with("\"0.2.3\"", "\"0.2.\\u0033\""), true},
      {"byte-order mark", "\xEF\xBB\xBF" + kBody, false},
      {"schema as a float", with("\"schema\":1", "\"schema\":1.0"), false},
      {"size with an exponent", with("\"size\":5", "\"size\":5e0"), false},
      {"size as a string", with("\"size\":5", "\"size\":\"5\""), false},
      {"negative size", with("\"size\":5", "\"size\":-5"), false},
      {"schema beyond 32 bits", with("\"schema\":1", "\"schema\":4294967296"), false},
      {"size beyond 64 bits", with("\"size\":5", "\"size\":18446744073709551616"), false},
      {"null version", with("\"0.2.3\"", "null"), false},
      {"duplicate member", with("{", "{\"size\":5,"), false},
      {"missing member", with("\"schema\":1,", ""), false},
      {"trailing bytes", kBody + "x", false},
      {"second document", kBody + "{}", false},
      {"array", "[1,\"0.2.3\",5,\"" + kSha + "\",\"c2ln\"]", false},
      {"NUL inside", with("{", std::string("{\0", 2)), false},
      {"empty", "", false},
  };
  // Each case is parsed on its own; the reader's message is printed when a case is refused by
  // mistake.
  for (const Case& c : cases) {
    const auto read = parse_release(c.body);
    EXPECT_EQ(read.ok(), c.accepted) << c.name << (read ? "" : ": " + read.error().message);
  }
  // 2^64 − 1, the largest uint64, is accepted and kept exactly, while 2^64 is refused above.
  EXPECT_EQ(parse_release(with("\"size\":5", "\"size\":18446744073709551615")).value().size,
            18446744073709551615ull);
}

}  // namespace
}  // namespace nesk::update
