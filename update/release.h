#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"
#include "update/project_version.h"

namespace nesk::update {

// The version of the running programs, also in their version resources.
inline constexpr std::string_view CURRENT_VERSION = PROJECT_VERSION;
inline constexpr std::uint64_t INSTALLER_MAX_BYTES = 134217728;
inline constexpr std::string_view RELEASE_TAG = "tavrin.nesk/windows-x64/stable/v1";

// The newest release as the update host's signed manifest names it.
struct Release {
  std::uint32_t schema = 0;
  std::string version;
  std::uint64_t size = 0;
  std::string sha256;
  std::string signature;

  bool operator==(const Release&) const = default;
};

// The bytes the signature covers: the tag, version, size and sha256, each ending in one LF.
std::string release_text(const Release& release);

// Succeeds exactly when the release is acceptable and signed by the key (88 characters of
// Base64 of an uncompressed P-256 point).
core::Status verify_release(const Release& release, std::string_view public_key);

// Whether the release's version is higher than current.
core::Result<bool> is_newer_release(const Release& release, std::string_view current);

}  // namespace nesk::update
