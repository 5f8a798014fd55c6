// The updater's costs: verify_release as it runs at every use of a release; verify_installer of
// a 128 MiB installer with its 8 KiB reads beside 64 KiB reads; and http_download of 128 MiB
// (hashed and written) beside a bare WinHTTP read loop that only reads, both from the local
// HTTPS host that scripts/bench starts.

#include <windows.h>

#include <winhttp.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "local_host.h"
#include "release_signer.h"
#include "test_release_keys.h"
#include "support/temp_folder.h"
#include "timing.h"
#include "update/http/http_request.h"
#include "update/installer.h"

namespace {

using namespace nesk::update;

// The installer is as large as the limit allows, the size the printed labels call 128 MiB.
constexpr std::uint64_t kInstallerBytes = INSTALLER_MAX_BYTES;

// Times arrive in seconds and print in milliseconds; throughput divides megabytes by the median
// seconds, so 134 MB in 0.5 s prints 268 MB/s, and it is left out when megabytes is 0.
void print(const char* name, nesk::bench::Spread s, double megabytes = 0) {
  std::printf("%-40s min %8.3f ms  median %8.3f ms  max %8.3f ms", name, s.min * 1e3, s.median * 1e3, s.max * 1e3);
  if (megabytes > 0) std::printf("  (%.0f MB/s at the median)", megabytes / s.median);
  std::printf("\n");
}

// A linear congruential sequence seeded with 11 fills the buffer four bytes per step, so every run
// hashes and sends the same bytes.
std::string installer_bytes() {
  std::string bytes(kInstallerBytes, '\0');
  std::uint32_t state = 11;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    state = state * 1664525u + 1013904223u;
    std::memcpy(&bytes[i], &state, 4);
  }
  return bytes;
}

// Reads the whole body with WinHTTP into one 64 KiB buffer and drops it: the floor for a download.
std::uint64_t bare_read(const UpdateEndpoint& endpoint, const std::wstring& path) {
  // The three handles are opened in order session, connection, request and closed in reverse; a
  // send or receive that fails leaves the total at 0.
  HINTERNET session = WinHttpOpen(L"bench", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, nullptr, nullptr, 0);
  HINTERNET connection = WinHttpConnect(session, L"localhost", endpoint.port, 0);
  HINTERNET request = WinHttpOpenRequest(connection, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                         WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE | WINHTTP_FLAG_REFRESH);
  std::uint64_t total = 0;
  // Reading stops when WinHttpReadData fails or reports 0 bytes, the end of the body.
  if (WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, 0) && WinHttpReceiveResponse(request, nullptr)) {
    const auto buffer = std::make_unique<std::uint8_t[]>(HTTP_READ_CHUNK);
    DWORD read = 0;
    while (WinHttpReadData(request, buffer.get(), HTTP_READ_CHUNK, &read) && read > 0) total += read;
  }
  WinHttpCloseHandle(request);
  WinHttpCloseHandle(connection);
  WinHttpCloseHandle(session);
  return total;
}

}  // namespace

int main() {
  // verify_release aborts the run on failure, so a broken verification can never be reported as a
  // time.
  const Release small = testing::signed_release("0.2.3", 1048576, std::string(64, 'a'));
  print("verify_release", nesk::bench::spread_seconds(200, [&] {
          if (!verify_release(small, testing::test_key_public)) std::abort();
        }));

  nesk::testing::TempFolder folder;
  const std::string bytes = installer_bytes();
  // Signed with the true size and SHA-256 of the bytes, so verify_installer and the download check
  // must succeed.
  const Release release = testing::signed_release("0.2.3", bytes.size(), testing::sha256_hex(bytes));
  nesk::testing::write_bytes(folder / L"pending-setup.exe", bytes);
  const double megabytes = bytes.size() / 1e6;
  // The same file and release are verified with both block sizes, so only the read size differs
  // between the two lines.
  for (const std::size_t block : {std::size_t{8192}, std::size_t{65536}}) {
    const std::string name = "verify_installer 128 MiB, " + std::to_string(block / 1024) + " KiB reads";
    print(name.c_str(), nesk::bench::spread_seconds(5, [&] {
            if (!verify_installer(release, folder / L"pending-setup.exe", block)) std::abort();
          }),
          megabytes);
  }

  std::string reason;
  // With no local host, get returns null and fills reason; the download measurements are skipped
  // but the run still exits 0.
  const testing::LocalHost* host = testing::LocalHost::get(&reason);
  if (!host) {
    std::printf("http_download: skipped, %s\n", reason.c_str());
    return 0;
  }
  const UpdateEndpoint endpoint = host->endpoint();
  const std::string path = installer_path(release.version);
  // Served under the installer path for the release's version, the path http_download then asks
  // for.
  host->serve(path, bytes);
  print("http_download 128 MiB (hash + write)", nesk::bench::spread_seconds(3, [&] {
          // CREATE_ALWAYS truncates the file at each round, so every round writes the whole body
          // again.
          HANDLE file = CreateFileW((folder / L"download.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
          Sha256 hash;
          const auto got = http_download(endpoint, path, release.size, hash, file);
          CloseHandle(file);
          // Aborts unless exactly release.size bytes came back, so a short or failed download is
          // never timed as a success.
          if (!got || got.value() != release.size) std::abort();
        }),
        megabytes);
  // Each char becomes one wchar_t, which keeps the path as it is for ASCII characters.
  const std::wstring wide_path(path.begin(), path.end());
  print("bare WinHTTP read loop 128 MiB", nesk::bench::spread_seconds(3, [&] {
          if (bare_read(endpoint, wide_path) != release.size) std::abort();
        }),
        megabytes);
  // Removes the served body once both downloads have been timed.
  host->remove(path);
  return 0;
}
