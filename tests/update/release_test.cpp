/*
 * Checks release_text and verify_release. A release must have schema 1, a plain x.y.z version, a
 * size from 1 to INSTALLER_MAX_BYTES and a 64-character lower-case digest. It must also carry a
 * valid Base64 P-256 signature over its exact release text. The table pairs each malformed release
 * with the exact message it must produce. Signatures are made with the helpers in
 * release_signer.h, or built by hand from raw r||s bytes to reach the format checks.
 */
#include "update/release.h"

#include <gtest/gtest.h>

#include <functional>

#include "release_signer.h"
#include "test_release_keys.h"
#include "update/base64.h"

namespace nesk::update {
namespace {

using testing::sign_bytes;
using testing::signed_release;
using testing::SigningKey;

// A valid digest shape: 64 lower-case hex characters.
const std::string kSha = std::string(64, 'a');
// The P-256 group order n; using it as s gives a value just out of range.
constexpr std::uint8_t kOrder[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17,
                                     0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};

// Gives the 64 raw bytes r||s behind the Base64 signature, so single bytes can be edited.
std::string raw_signature(const Release& release) {
  const auto bytes = decode_base64(release.signature).value();
  return std::string(bytes.begin(), bytes.end());
}

// Re-encodes edited raw bytes with padding, so only the edited bytes break verification.
Release with_raw_signature(Release release, std::string raw) {
  release.signature = testing::base64(raw);
  return release;
}

TEST(ReleaseText, FourLinesEachEndingInLineFeed) {
  // The text is a fixed first line, then the version, the decimal size and the digest, each ending
  // in "\n" including the last.
  EXPECT_EQ(release_text(Release{1, "0.2.3", 1048576, kSha, ""}),
            "tavrin.nesk/windows-x64/stable/v1\n0.2.3\n1048576\n" + kSha + "\n");
}

// Each case builds a release and names the error message it must produce; an empty message means
// it must verify.
TEST(VerifyRelease, AcceptsOnlyWellSignedReleases) {
  const Release good = signed_release("0.2.3", 1048576, kSha);
  struct Case {
    const char* name;
    std::function<Release()> make;
    const char* message;  // empty: accepted
  } cases[] = {
      {"valid", [&] { return good; }, ""},
      {"size at the cap", [] { return signed_release("0.2.3", INSTALLER_MAX_BYTES, kSha); }, ""},
      {"schema 2",
       [] {
         // Signed properly over its own text, so only the schema check can refuse it.
         Release r{2, "0.2.3", 5, kSha, ""};
         r.signature = sign_bytes(release_text(r));
         return r;
       },
       "unsupported release"},
      {"pre-release", [] { return signed_release("0.3.0-beta.1", 5, kSha); }, "unsupported release"},
      {"build part", [] { return signed_release("0.3.0+build.5", 5, kSha); }, "unsupported release"},
      {"leading v", [] { return signed_release("v0.2.3", 5, kSha); }, "invalid semantic version \"v0.2.3\""},
      {"two numbers", [] { return signed_release("0.2", 5, kSha); }, "invalid semantic version \"0.2\""},
      {"size 0", [] { return signed_release("0.2.3", 0, kSha); }, "invalid package metadata"},
      {"size over the cap", [] { return signed_release("0.2.3", INSTALLER_MAX_BYTES + 1, kSha); },
       "invalid package metadata"},
      {"upper-case digest", [] { return signed_release("0.2.3", 5, std::string(64, 'A')); },
       "invalid package metadata"},
      {"digest of 63", [] { return signed_release("0.2.3", 5, std::string(63, 'a')); }, "invalid package metadata"},
      {"digest of 65", [] { return signed_release("0.2.3", 5, std::string(65, 'a')); }, "invalid package metadata"},
      {"changed field",
       [&] {
         // The size changes after signing, so the stored signature no longer covers the text.
         Release r = good;
         r.size += 1;
         return r;
       },
       "invalid release signature"},
      {"without the final line feed",
       [&] {
         // A valid signature over the text minus its final "\n" must not match the full text.
         Release r = good;
         std::string text = release_text(r);
         text.pop_back();
         r.signature = sign_bytes(text);
         return r;
       },
       "invalid release signature"},
      {"CRLF line ends",
       [&] {
         Release r = good;
         std::string text;
         for (char c : release_text(r)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
         r.signature = sign_bytes(text);
         return r;
       },
       "invalid release signature"},
      {"another key",
       [&] {
         Release r = good;
         r.signature = sign_bytes(release_text(r), SigningKey::Other);
         return r;
       },
       "invalid release signature"},
      {"no padding",
       [&] {
         Release r = good;
         // 64 bytes encode to 88 characters ending in "=="; cutting to 86 removes the padding and
         // leaves a length that is not a multiple of 4.
         r.signature.resize(86);
         return r;
       },
       "invalid Base64: length is not a multiple of 4"},
      {"line break",
       [&] {
         Release r = good;
         // Inserting CRLF at character 76 and trimming two characters keeps the length at 88, so
         // the length check passes and the alphabet check fails.
         r.signature.insert(76, "\r\n");
         r.signature.resize(r.signature.size() - 2);
         return r;
       },
       "invalid Base64: character outside the alphabet"},
      {"63 bytes", [&] { return with_raw_signature(good, raw_signature(good).substr(0, 63)); },
       "invalid signature format"},
      {"65 bytes", [&] { return with_raw_signature(good, raw_signature(good) + '\x01'); }, "invalid signature format"},
      {"r = 0", [&] { return with_raw_signature(good, std::string(32, '\0') + raw_signature(good).substr(32)); },
       "invalid signature format"},
      {"s = n",
       [&] {
         // s = n is one past the largest allowed scalar n − 1, so the signature is refused before
         // any curve math.
         return with_raw_signature(good, raw_signature(good).substr(0, 32) +
                                             std::string(reinterpret_cast<const char*>(kOrder), 32));
       },
       "invalid signature format"},
  };
  for (const Case& c : cases) {
    // Every case is checked against the test public key, which only the Test signing key matches.
    const core::Status verified = verify_release(c.make(), testing::test_key_public);
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(verified) << c.name << ": " << verified.error().full_text();
    } else {
      ASSERT_FALSE(verified) << c.name;
      EXPECT_EQ(verified.error().message, c.message) << c.name;
    }
  }
}

TEST(VerifyRelease, RefusesABrokenKey) {
  const Release good = signed_release("0.2.3", 5, kSha);
  // Flipping the last bit of y takes the decoded key off the curve, as in the P-256 bounds test.
  std::string off_curve = testing::test_key_public;
  auto bytes = decode_base64(off_curve).value();
  bytes[64] ^= 1;
  off_curve = testing::base64(std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(verify_release(good, off_curve).error().message, "invalid release key");
  // The 65-byte key encodes to 88 characters; its first 87 fail the Base64 length check before the
  // key is looked at.
  EXPECT_EQ(verify_release(good, std::string(testing::test_key_public).substr(0, 87)).error().message,
            "invalid Base64: length is not a multiple of 4");
}

}  // namespace
}  // namespace nesk::update
