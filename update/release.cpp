/*
 * Checks a release manifest and compares its version with the running one. verify_release rejects
 * bad metadata first, then checks the public key's point and the signature's r and s ranges, and
 * only then verifies the ECDSA signature over the SHA-256 of release_text.
 */
#include "update/release.h"

#include <span>

#include "update/base64.h"
#include "update/ecdsa_p256.h"
#include "update/p256_bounds.h"
#include "update/semantic_version.h"
#include "update/sha256.h"

namespace nesk::update {
namespace {

core::Error error(const char* message) { return core::Error{message, {}}; }

bool is_lower_hex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string release_text(const Release& release) {
  std::string text;
  // For version 1.2.3 and size 100 the text is the tag, "1.2.3", "100" and the digest, each
  // followed by LF; any change to this layout changes the signed bytes.
  text += RELEASE_TAG;
  text += '\n';
  text += release.version;
  text += '\n';
  text += std::to_string(release.size);
  text += '\n';
  text += release.sha256;
  text += '\n';
  return text;
}

core::Status verify_release(const Release& release, std::string_view public_key) {
  const auto version = parse_semantic_version(release.version);
  if (!version) return version.error();
  // Only a plain MAJOR.MINOR.PATCH version with schema 1 is accepted.
  if (!version.value().pre_release.empty() || release.schema != 1 || !version.value().build.empty())
    return error("unsupported release");
  if (release.size == 0 || release.size > INSTALLER_MAX_BYTES || release.sha256.size() != 64 ||
      !is_lower_hex(release.sha256))
    return error("invalid package metadata");

  const std::string text = release_text(release);
  const auto key = decode_base64(public_key);
  if (!key) return key.error();
  // 65 bytes: the 0x04 uncompressed marker, then X and Y; only the 64 coordinate bytes go on to
  // is_p256_point and the verifier.
  if (key.value().size() != 65 || key.value()[0] != 0x04 ||
      !is_p256_point(std::span<const std::uint8_t, 64>(key.value().data() + 1, 64)))
    return error("invalid release key");

  const auto signature = decode_base64(release.signature);
  if (!signature) return signature.error();
  const std::vector<std::uint8_t>& sig = signature.value();
  // The signature is r then s, 32 big-endian bytes each, both required to lie in 1 to n-1.
  if (sig.size() != 64 || !is_p256_scalar(std::span<const std::uint8_t, 32>(sig.data(), 32)) ||
      !is_p256_scalar(std::span<const std::uint8_t, 32>(sig.data() + 32, 32)))
    return error("invalid signature format");

  const auto digest = sha256_of(text);
  if (!digest) return core::Error{"invalid release signature", {digest.error().message}};
  const auto verified = verify_p256_signature(std::span<const std::uint8_t, 64>(key.value().data() + 1, 64),
                                              digest.value(), std::span<const std::uint8_t, 64>(sig.data(), 64));
  if (!verified) return core::Error{"invalid release signature", {verified.error().message}};
  if (!verified.value()) return error("invalid release signature");
  return {};
}

core::Result<bool> is_newer_release(const Release& release, std::string_view current) {
  const auto candidate = parse_semantic_version(release.version);
  if (!candidate) return candidate.error();
  const auto running = parse_semantic_version(current);
  if (!running) return running.error();
  // Strictly greater: an equal version gives false.
  return compare_versions(candidate.value(), running.value()) > 0;
}

}  // namespace nesk::update
