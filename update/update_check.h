#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/error.h"
#include "update/release.h"
#include "update/update_endpoint.h"

namespace nesk::update {

inline constexpr std::uint64_t MANIFEST_MAX_BYTES = 8192;
inline constexpr std::string_view MANIFEST_PATH = "/nesk/latest.json";

// Which release the host offers now: from a fresh cache (under 12 hours old, not in the future)
// unless forced, else fetched, verified and cached. Blocking (network).
core::Result<Release> check_for_update(const UpdateEndpoint& endpoint, const std::filesystem::path& updates_folder,
                                       bool force);

// The same with the clock's reading given (Unix seconds).
core::Result<Release> check_for_update_at(const UpdateEndpoint& endpoint, const std::filesystem::path& updates_folder,
                                          bool force, std::uint64_t now);

// The system clock in whole Unix seconds; 0 before 1970.
std::uint64_t unix_now();

}  // namespace nesk::update
