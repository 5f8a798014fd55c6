/*
 * Checks parse_semantic_version and is_newer_release. Parsing accepts only the exact text form:
 * three numbers without leading zeros that fit in 64 bits, optionally followed by pre-release and
 * build parts. Every refusal gives the same message, quoting the input. Comparison follows
 * semantic-version precedence, and an unparsable version gives an error rather than false.
 */
#include "update/semantic_version.h"

#include <gtest/gtest.h>

#include "update/release.h"

namespace nesk::update {
namespace {

TEST(SemanticVersion, ParsesTheTextFormExactly) {
  // The largest uint64 is accepted as a major number; one more is refused below.
  for (const char* good : {"0.2.3", "10.20.30", "1.0.0-alpha.1", "1.0.0+build.5", "1.0.0-rc.1+b.2",
                           "18446744073709551615.0.0"})
    EXPECT_TRUE(parse_semantic_version(good)) << good;
  // Leading zeros, empty or empty-dotted pre-release or build parts, a numeric pre-release part
  // with a leading zero, and surrounding spaces are all refused.
  for (const char* bad : {"v0.2.3", "0.2", "0.2.3.4", "01.2.3", "0.2.3-", "0.2.3+", "0.2.3-01", " 0.2.3",
                          "0.2.3 ", "18446744073709551616.0.0", "0.2.3-a..b", ""}) {
    const auto parsed = parse_semantic_version(bad);
    ASSERT_FALSE(parsed) << bad;
    EXPECT_EQ(parsed.error().message, "invalid semantic version \"" + std::string(bad) + "\"");
  }
}

TEST(SemanticVersion, NewerThanTheRunningVersion) {
  struct Case {
    const char* version;
    bool newer;
  } cases[] = {{"0.2.3", true}, {"0.3.0", true}, {"1.0.0", true},   {"0.2.2", false},
               {"0.2.1", false}, {"0.1.99", false}, {"0.2.10", true}};
  for (const Case& c : cases) {
    const auto newer = is_newer_release(Release{1, c.version, 1, "", ""}, CURRENT_VERSION);
    ASSERT_TRUE(newer) << c.version;
    EXPECT_EQ(newer.value(), c.newer) << c.version;
  }
  // Numbers compare as integers, so 10 > 9 even though "10" < "9" as text.
  EXPECT_TRUE(is_newer_release(Release{1, "0.2.10", 1, "", ""}, "0.2.9").value());
  // A pre-release sorts below its own release.
  EXPECT_FALSE(is_newer_release(Release{1, "0.3.0-beta.1", 1, "", ""}, "0.3.0").value());
  // Numeric pre-release parts also compare as integers: 11 > 2.
  EXPECT_TRUE(is_newer_release(Release{1, "0.3.0-beta.11", 1, "", ""}, "0.3.0-beta.2").value());
  // An unparsable version makes the result an error, which tests false as a whole.
  EXPECT_FALSE(is_newer_release(Release{1, "v0.2.3", 1, "", ""}, CURRENT_VERSION));
}

}  // namespace
}  // namespace nesk::update
