#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"
#include "update/sha256.h"
#include "update/update_endpoint.h"

namespace nesk::update {

inline constexpr std::string_view USER_AGENT = "tavrin.nesk updater";
inline constexpr std::size_t HTTP_READ_CHUNK = 65536;

// One HTTPS GET of path on the endpoint's host: status 200 only, no redirect followed, at most
// max_bytes of body, appended to body. Blocking.
core::Status http_get(const UpdateEndpoint& endpoint, std::string_view path, std::uint64_t max_bytes,
                      std::string& body);

// The same GET streamed: every body byte goes to the hash and then to the open file (a HANDLE);
// returns the number of body bytes. A short body is no error here: the caller's digest finds it.
core::Result<std::uint64_t> http_download(const UpdateEndpoint& endpoint, std::string_view path,
                                          std::uint64_t max_bytes, Sha256& hash, void* file);

}  // namespace nesk::update
