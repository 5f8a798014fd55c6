/*
 * Verifies a P-256 signature with BCrypt by importing the raw public point as a key, checking the
 * digest against r || s, and closing both handles before the result is read.
 */
#include "update/ecdsa_p256.h"

#include <windows.h>

#include <bcrypt.h>

#include <cstring>
#include <vector>

#include "update/bcrypt_error.h"

namespace nesk::update {

core::Result<bool> verify_p256_signature(std::span<const std::uint8_t, 64> public_point, const Digest& digest,
                                         std::span<const std::uint8_t, 64> signature) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (const NTSTATUS status = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0);
      status < 0)
    return bcrypt_error("BCryptOpenAlgorithmProvider", status);

  std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 64);
  // The blob is this header, the magic and a 32-byte coordinate length, followed by X and then Y.
  const BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
  std::memcpy(blob.data(), &header, sizeof header);
  std::memcpy(blob.data() + sizeof header, public_point.data(), 64);
  BCRYPT_KEY_HANDLE key = nullptr;
  NTSTATUS status = BCryptImportKeyPair(algorithm, nullptr, BCRYPT_ECCPUBLIC_BLOB, &key, blob.data(),
                                        static_cast<ULONG>(blob.size()), 0);
  if (status < 0) {
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return bcrypt_error("BCryptImportKeyPair", status);
  }
  // Copied because BCrypt takes non-const buffers for the hash and the signature.
  Digest hash = digest;
  UCHAR sig[64];
  std::memcpy(sig, signature.data(), 64);
  status = BCryptVerifySignature(key, nullptr, hash.data(), static_cast<ULONG>(hash.size()), sig, 64, 0);
  BCryptDestroyKey(key);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  // Negative NTSTATUS values are failures; a bad signature is a plain false, and any other failure
  // is an error.
  if (status >= 0) return true;
  if (status == static_cast<NTSTATUS>(0xC000A000)) return false;  // STATUS_INVALID_SIGNATURE
  return bcrypt_error("BCryptVerifySignature", status);
}

}  // namespace nesk::update
