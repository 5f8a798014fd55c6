/*
 * Checks that decode_base64 accepts canonical padded Base64, including the empty string, and
 * rejects each loose form with one specific error message.
 */
#include "update/base64.h"

#include <gtest/gtest.h>

namespace nesk::update {
namespace {

TEST(DecodeBase64, ReadsCanonicalText) {
  const auto decoded = decode_base64("aGVsbG8=");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::string(decoded.value().begin(), decoded.value().end()), "hello");
  EXPECT_TRUE(decode_base64(""));
}

TEST(DecodeBase64, RefusesEveryLooseForm) {
  // A newline is not skipped but counted, so the 9-character case fails the length check, while
  // the 8-character one passes it and fails on the alphabet instead.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"aGVsbG8", "invalid Base64: length is not a multiple of 4"},
      {"aGVs\nbG8=", "invalid Base64: length is not a multiple of 4"},
      {"aGV\nbG8=", "invalid Base64: character outside the alphabet"},
      {"aGVsbG9=", "invalid Base64: non-zero bits after the data"},
      {"aGVsbA==", ""},
      {"aGVsbB==", "invalid Base64: non-zero bits after the data"},
      {"aG=sbG8=", "invalid Base64: padding inside the text"},
      {"aGVs-G8=", "invalid Base64: character outside the alphabet"},
  };
  for (const Case& c : cases) {
    const auto decoded = decode_base64(c.text);
    // An empty expected message marks a case that must decode; every other case must fail with
    // exactly that message.
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(decoded) << c.text;
      continue;
    }
    ASSERT_FALSE(decoded) << c.text;
    EXPECT_EQ(decoded.error().message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace nesk::update
