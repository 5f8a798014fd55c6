#pragma once

#include <cstdint>
#include <string>

namespace nesk::update {

// WinHTTP's per-operation time-outs in milliseconds.
struct HttpTimeouts {
  int resolve_ms = 5000;
  int connect_ms = 6000;
  int send_ms = 8000;
  int receive_ms = 15000;
};

// Where releases come from and who signs them. The shipped programs use shipped_endpoint();
// tests point the updater at a local host and a key of their own.
struct UpdateEndpoint {
  std::string host;        // a DNS name: the certificate check needs one
  std::uint16_t port = 443;
  std::string public_key;  // Base64 of the uncompressed P-256 release key
  HttpTimeouts timeouts;
};

// The update host and release key fixed at build time (UPDATE_HOST, RELEASE_PUBLIC_KEY).
const UpdateEndpoint& shipped_endpoint();

}  // namespace nesk::update
