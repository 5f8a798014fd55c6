/*
 * Fetches a path from the update endpoint with one WinHTTP GET over HTTPS and streams the body in
 * fixed-size chunks to a sink. http_get collects the body in a string; http_download feeds each
 * chunk to a hash and then writes it to a file. A failed call, a status other than 200 or a body
 * above max_bytes stops the transfer with an error.
 */
#include "update/http/http_request.h"

#include <windows.h>

#include <winhttp.h>

#include <functional>
#include <memory>

#include "core/unicode.h"

namespace nesk::update {
namespace {

// Takes each chunk of the body in order; an error stops the request.
using BodySink = std::function<core::Status(const std::uint8_t* data, DWORD size)>;

struct Handles {
  HINTERNET session = nullptr, connection = nullptr, request = nullptr;
  // Closed in the reverse order of opening, covering whichever handles were opened before an early
  // return.
  ~Handles() {
    if (request) WinHttpCloseHandle(request);
    if (connection) WinHttpCloseHandle(connection);
    if (session) WinHttpCloseHandle(session);
  }
};

// Returns the number of body bytes delivered to the sink.
core::Result<std::uint64_t> request(const UpdateEndpoint& endpoint, std::string_view path, std::uint64_t max_bytes,
                                    const BodySink& sink) {
  Handles h;
  h.session = WinHttpOpen(core::to_wide(USER_AGENT).c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                          WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (!h.session) return core::last_os_error();
  const HttpTimeouts& t = endpoint.timeouts;
  if (!WinHttpSetTimeouts(h.session, t.resolve_ms, t.connect_ms, t.send_ms, t.receive_ms))
    return core::last_os_error();
  h.connection = WinHttpConnect(h.session, core::to_wide(endpoint.host).c_str(), endpoint.port, 0);
  if (!h.connection) return core::last_os_error();
  h.request = WinHttpOpenRequest(h.connection, L"GET", core::to_wide(path).c_str(), nullptr, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE | WINHTTP_FLAG_REFRESH);
  if (!h.request) return core::last_os_error();
  // With redirects disabled, a 3xx response reaches the status check below and fails as not 200.
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  if (!WinHttpSetOption(h.request, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never))
    return core::last_os_error();
  if (!WinHttpSendRequest(h.request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
    core::Error cause = core::last_os_error();
    // A send failure names the host, with the system's message as its cause.
    return core::Error{"connect to " + endpoint.host, {cause.message}};
  }
  if (!WinHttpReceiveResponse(h.request, nullptr)) return core::last_os_error();
  DWORD status = 0;
  DWORD status_size = sizeof status;
  if (!WinHttpQueryHeaders(h.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size, WINHTTP_NO_HEADER_INDEX))
    return core::last_os_error();
  if (status != 200) return core::Error{"CDN HTTP " + std::to_string(status), {}};

  const auto buffer = std::make_unique<std::uint8_t[]>(HTTP_READ_CHUNK);
  std::uint64_t total = 0;
  for (;;) {
    DWORD read = 0;
    if (!WinHttpReadData(h.request, buffer.get(), HTTP_READ_CHUNK, &read)) return core::last_os_error();
    // A zero-byte read means the body has ended.
    if (read == 0) return total;
    total += read;
    // The limit is checked before the sink sees the chunk, so an oversized body is refused after
    // its earlier chunks were already delivered.
    if (total > max_bytes) return core::Error{"download exceeds the expected size", {}};
    if (core::Status taken = sink(buffer.get(), read); !taken) return taken.error();
  }
}

}  // namespace

core::Status http_get(const UpdateEndpoint& endpoint, std::string_view path, std::uint64_t max_bytes,
                      std::string& body) {
  const auto done = request(endpoint, path, max_bytes, [&](const std::uint8_t* data, DWORD size) -> core::Status {
    // Appends, so whatever body already holds stays in front.
    body.append(reinterpret_cast<const char*>(data), size);
    return {};
  });
  if (!done) return done.error();
  return {};
}

core::Result<std::uint64_t> http_download(const UpdateEndpoint& endpoint, std::string_view path,
                                          std::uint64_t max_bytes, Sha256& hash, void* file) {
  return request(endpoint, path, max_bytes, [&](const std::uint8_t* data, DWORD size) -> core::Status {
    // Each chunk is hashed before it is written, in the order received.
    if (core::Status fed = hash.update(data, size); !fed) return fed;
    // WriteFile may write less than asked; the loop advances past what was written until the whole
    // chunk is done.
    while (size > 0) {
      DWORD written = 0;
      if (!WriteFile(file, data, size, &written, nullptr)) return core::last_os_error();
      data += written;
      size -= written;
    }
    return {};
  });
}

}  // namespace nesk::update
