/*
 * Produces signed releases for the tests with BCrypt ECDSA P-256 and the built-in test or other
 * private keys. sign_bytes hashes the bytes with SHA-256, signs the digest and returns the 64-byte
 * r||s as padded Base64. signed_release fills in schema 1, builds the release text and signs it,
 * so any change to a field afterwards breaks the signature.
 */
#include "release_signer.h"

#include <windows.h>

#include <bcrypt.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "test_release_keys.h"
#include "update/sha256.h"

namespace nesk::update::testing {
namespace {

// Reads two hex digits per byte; an odd trailing digit is dropped, and std::stoi throws on non-hex
// text.
std::vector<UCHAR> from_hex(std::string_view hex) {
  std::vector<UCHAR> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<UCHAR>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

}  // namespace

// Encodes three input bytes as four characters. A final group of one byte ends in "==" and a group
// of two ends in "=", so 64 bytes give 88 characters.
std::string base64(std::string_view bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += i + 1 < bytes.size() ? alphabet[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
  }
  return out;
}

std::string sign_bytes(std::string_view bytes, SigningKey which) {
  const auto key_bytes = from_hex(which == SigningKey::Test ? test_key_private_hex : other_key_private_hex);
  // BCrypt reads an ECC private blob as the header followed by X, Y and d, each of cbKey (32)
  // bytes.
  std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + key_bytes.size());
  const BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PRIVATE_P256_MAGIC, 32};
  std::memcpy(blob.data(), &header, sizeof header);
  std::memcpy(blob.data() + sizeof header, key_bytes.data(), key_bytes.size());
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_KEY_HANDLE key = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0) < 0 ||
      BCryptImportKeyPair(algorithm, nullptr, BCRYPT_ECCPRIVATE_BLOB, &key, blob.data(),
                          static_cast<ULONG>(blob.size()), 0) < 0)
    throw std::runtime_error("cannot import the test signing key");
  auto digest = sha256_of(bytes).value();
  UCHAR signature[64];
  ULONG length = 0;
  // With no padding info, the ECDSA signature is the raw r||s pair of 32 bytes each, so 64 bytes
  // are expected.
  const NTSTATUS status = BCryptSignHash(key, nullptr, digest.data(), 32, signature, 64, &length, 0);
  // Both handles are released before the status is checked, so the throw below leaves nothing
  // open.
  BCryptDestroyKey(key);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (status < 0 || length != 64) throw std::runtime_error("cannot sign with the test key");
  return base64(std::string_view(reinterpret_cast<const char*>(signature), 64));
}

Release signed_release(std::string version, std::uint64_t size, std::string sha256) {
  // The signature starts empty; release_text is taken from the other fields and then signed.
  Release release{1, std::move(version), size, std::move(sha256), {}};
  release.signature = sign_bytes(release_text(release));
  return release;
}

// Lower-case hex, the only digest form verify_release accepts.
std::string sha256_hex(std::string_view bytes) { return lower_hex(sha256_of(bytes).value()); }

}  // namespace nesk::update::testing
