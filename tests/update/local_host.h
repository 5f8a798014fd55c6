#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/update_endpoint.h"

namespace nesk::update::testing {

// The local HTTPS update host that a CTest fixture (or scripts/bench) starts: files served from
// its "www" folder, per-path rules, a log of every request. Its CA is added to the prefix's
// LocalMachine "Root" store on first use.
class LocalHost {
 public:
  // The running host, or none (with the reason) when it was not started.
  static const LocalHost* get(std::string* reason = nullptr);

  // "localhost" on the host's trusted port with the test release key and a short receive time-out.
  UpdateEndpoint endpoint() const;
  std::uint16_t port() const { return port_; }
  std::uint16_t untrusted_port() const { return untrusted_port_; }

  // Serves bytes at path (e.g. "/nesk/latest.json"), dropping any rule for it.
  void serve(std::string_view path, std::string_view bytes) const;
  // A rule for path as the host reads it (JSON text); see tests/update/host/update_host.py.
  void rule(std::string_view path, std::string_view json) const;
  // Removes the file and rule of path.
  void remove(std::string_view path) const;
  std::filesystem::path file_of(std::string_view path) const;

  void clear_requests() const;
  std::vector<std::string> requests() const;

 private:
  std::filesystem::path folder_;
  std::uint16_t port_ = 0, untrusted_port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on.
std::uint16_t refused_port();

}  // namespace nesk::update::testing
