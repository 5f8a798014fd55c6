#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "update/release.h"

namespace nesk::update {

inline constexpr std::uint64_t CACHE_MAX_AGE_SECS = 43200;
inline constexpr std::size_t CACHE_MAX_BYTES = 16384;

// "stable.json": the last verified release and when it was fetched (Unix seconds).
struct Cached {
  std::uint64_t checked = 0;
  Release release;

  bool operator==(const Cached&) const = default;
};

// "updates" in the data folder; not created here.
std::filesystem::path updates_dir();

// The cache's compact written form, and its reader (at most CACHE_MAX_BYTES are looked at).
std::string cached_json(const Cached& cached);
core::Result<Cached> parse_cached(std::string_view bytes);

// The verified cache of the folder, or none for a missing, unreadable, damaged or tampered file.
std::optional<Cached> read_cache(const std::filesystem::path& updates_folder, std::string_view public_key);
// Its release, without any age test.
std::optional<Release> read_cached_release(const std::filesystem::path& updates_folder, std::string_view public_key);

// Writes the cache through a temporary file and one rename, creating missing folders.
core::Status write_cache(const std::filesystem::path& target, bool replace, const Cached& cached);

}  // namespace nesk::update
