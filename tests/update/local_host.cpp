/*
 * Gives tests access to a local update host that runs outside the test process and is driven only
 * through files under NESK_UPDATE_HOST_DIR. ports.txt names its two ports, each served path maps
 * to a file under www with an optional ".rule" JSON file beside it, and requests.log lists the
 * paths it was asked for. get() finds the host once per process and adds the test CA to the
 * LocalMachine Root store before returning it.
 */
#include "local_host.h"

#include <winsock2.h>
#include <windows.h>

#include <wincrypt.h>

#include <fstream>
#include <sstream>

#include "core/file_system.h"
#include "test_release_keys.h"

namespace nesk::update::testing {
namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_all(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file and an empty one both read as empty and fail with a reason; REPLACE_EXISTING lets
// the same certificate be added again on later runs.
bool trust_test_ca(const std::filesystem::path& der_path, std::string* reason) {
  const std::string der = read_all(der_path);
  if (der.empty()) {
    if (reason) *reason = "no test CA at " + der_path.string();
    return false;
  }
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
  if (!store) {
    if (reason) *reason = "cannot open the LocalMachine Root store";
    return false;
  }
  const BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                                      reinterpret_cast<const BYTE*>(der.data()),
                                                      static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                      nullptr);
  CertCloseStore(store, 0);
  if (!added && reason) *reason = "cannot add the test CA to the Root store";
  return added;
}

}  // namespace

const LocalHost* LocalHost::get(std::string* reason) {
  // Runs once per process; ports.txt must hold two numbers, the first port, then the untrusted
  // one, and a missing file reads as empty and fails the parse.
  static const std::optional<LocalHost> host = [] () -> std::optional<LocalHost> {
    LocalHost h;
    h.folder_ = std::filesystem::path(NESK_UPDATE_HOST_DIR);
    std::istringstream ports(read_all(h.folder_ / L"ports.txt"));
    unsigned trusted = 0, untrusted = 0;
    if (!(ports >> trusted >> untrusted)) return std::nullopt;
    h.port_ = static_cast<std::uint16_t>(trusted);
    h.untrusted_port_ = static_cast<std::uint16_t>(untrusted);
    return h;
  }();
  static std::string trust_problem;
  // Trust is attempted once and only when the host was found; later calls reuse both the result
  // and the stored reason.
  static const bool trusted = host && trust_test_ca(std::filesystem::path(NESK_UPDATE_HOST_DIR) / L"pki\\ca.der",
                                                   &trust_problem);
  if (!host) {
    if (reason) *reason = "the local update host is not running (no ports.txt in " NESK_UPDATE_HOST_DIR_TEXT ")";
    return nullptr;
  }
  if (!trusted) {
    if (reason) *reason = trust_problem;
    return nullptr;
  }
  return &*host;
}

UpdateEndpoint LocalHost::endpoint() const {
  UpdateEndpoint endpoint{"localhost", port_, test_key_public, HttpTimeouts{}};
  // The receive timeout is cut to 1000 ms so tests of a stalled answer end quickly.
  endpoint.timeouts.receive_ms = 1000;
  return endpoint;
}

// Leading slashes are stripped and the rest converted to backslashes, so "/http/a.bin" becomes
// www\http\a.bin instead of a rooted path that would replace folder_.
std::filesystem::path LocalHost::file_of(std::string_view path) const {
  std::string relative(path);
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  for (char& c : relative)
    if (c == '/') c = '\\';
  return folder_ / L"www" / std::filesystem::path(relative);
}

// Deleting any old rule first means new content starts with no rule, so rule() must be called
// after serve().
void LocalHost::serve(std::string_view path, std::string_view bytes) const {
  const auto file = file_of(path);
  DeleteFileW((file.wstring() + L".rule").c_str());
  write_all(file, bytes);
}

void LocalHost::rule(std::string_view path, std::string_view json) const {
  write_all(std::filesystem::path(file_of(path).wstring() + L".rule"), json);
}

void LocalHost::remove(std::string_view path) const {
  const auto file = file_of(path);
  DeleteFileW(file.c_str());
  DeleteFileW((file.wstring() + L".rule").c_str());
}

// Truncates the log to empty.
void LocalHost::clear_requests() const { write_all(folder_ / L"requests.log", ""); }

std::vector<std::string> LocalHost::requests() const {
  std::vector<std::string> lines;
  std::istringstream in(read_all(folder_ / L"requests.log"));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Binds a loopback socket to port 0 so the system picks a free port, then reads that port back
// through getsockname.
std::uint16_t refused_port() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(s);  // bound, never listened on, now free: connections are refused
  return ntohs(address.sin_port);
}

}  // namespace nesk::update::testing
