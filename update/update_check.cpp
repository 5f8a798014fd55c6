/*
 * Decides which release to offer. check_for_update_at returns the cached release when it is young
 * enough. Otherwise it fetches the manifest, parses and verifies it, and overwrites stable.json
 * with the time of the check. check_for_update supplies the current clock.
 */
#include "update/update_check.h"

#include <chrono>
#include <string>

#include "update/http/http_request.h"
#include "update/release_json.h"
#include "update/update_cache.h"

namespace nesk::update {

std::uint64_t unix_now() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

core::Result<Release> check_for_update_at(const UpdateEndpoint& endpoint, const std::filesystem::path& updates_folder,
                                          bool force, std::uint64_t now) {
  if (!force) {
    // The cache counts only if checked is not in the future and is less than CACHE_MAX_AGE_SECS
    // old. For example, with checked 1000, now 44199 gives 43199 and uses the cache, while now
    // 44200 fetches again. Testing checked <= now first keeps now - checked from wrapping.
    if (auto cached = read_cache(updates_folder, endpoint.public_key);
        cached && cached->checked <= now && now - cached->checked < CACHE_MAX_AGE_SECS)
      return std::move(cached->release);
  }
  std::string body;
  if (core::Status fetched = http_get(endpoint, MANIFEST_PATH, MANIFEST_MAX_BYTES, body); !fetched)
    return fetched.error();
  auto release = parse_release(body);
  if (!release) return core::Error{"release manifest", {release.error().message}};
  if (core::Status verified = verify_release(release.value(), endpoint.public_key); !verified)
    return verified.error();
  // A failed cache write fails the whole check, even though the release was already verified.
  if (core::Status written = write_cache(updates_folder / L"stable.json", true, Cached{now, release.value()});
      !written)
    return written.error();
  return std::move(release).value();
}

core::Result<Release> check_for_update(const UpdateEndpoint& endpoint, const std::filesystem::path& updates_folder,
                                       bool force) {
  return check_for_update_at(endpoint, updates_folder, force, unix_now());
}

}  // namespace nesk::update
