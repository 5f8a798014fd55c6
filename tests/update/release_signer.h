#pragma once

#include <string>
#include <string_view>

#include "update/release.h"

namespace nesk::update::testing {

enum class SigningKey { Test, Other };

// Base64 of r || s over SHA-256 of the bytes, signed by BCrypt with a test key.
std::string sign_bytes(std::string_view bytes, SigningKey key = SigningKey::Test);
// Standard Base64 with padding.
std::string base64(std::string_view bytes);
// The release with schema 1, signed over its release text by the test key.
Release signed_release(std::string version, std::uint64_t size, std::string sha256);
// The SHA-256 of the bytes in lower-case hex.
std::string sha256_hex(std::string_view bytes);

}  // namespace nesk::update::testing
