/*
 * Checks that to_scalars decodes UTF-8 into code points and, as the expected counts show, gives
 * one U+FFFD for each byte of an overlong, surrogate, truncated or out-of-range sequence, not one
 * per sequence.
 */
#include "core/unicode.h"

#include <gtest/gtest.h>

namespace nesk::core {
namespace {

TEST(ToScalars, DecodesUtf8AndReplacesInvalidBytes) {
  struct Case {
    std::string_view utf8;
    std::u32string scalars;
  };
  const Case cases[] = {
      {"", U""},
      {"a\r\nb", U"a\r\nb"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"x\xE2\x82", U"x\uFFFD\uFFFD"},          // cut short
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(to_scalars(c.utf8), c.scalars) << c.utf8;
}

}  // namespace
}  // namespace nesk::core
