/*
 * Fetches, checks and locates the installer of a signed release. ensure_installer first checks the
 * release's signature, then reuses the local file when verify_installer finds its length and
 * SHA-256 correct, and otherwise calls download_installer. download_installer streams the body
 * through write_swept into a temporary file while hashing it. Both paths end in
 * check_installer_digest, so a local file and a downloaded one are judged against the same signed
 * size and digest.
 */
#include "update/installer.h"

#include <memory>

#include "update/http/http_request.h"
#include "update/stale_temp_files.h"

namespace nesk::update {

std::string installer_path(const std::string& version) {
  // For version 1.2.3 the path is /nesk/releases/1.2.3/tavrin.nesk-1.2.3-setup-x64.exe; the
  // version text is inserted unchanged in both places.
  return "/nesk/releases/" + version + "/tavrin.nesk-" + version + "-setup-x64.exe";
}

core::Result<std::filesystem::path> ensure_installer(const UpdateEndpoint& endpoint, const Release& release,
                                                     const std::filesystem::path& updates_folder) {
  // The signature is checked before the disk or network is touched, so the size and sha256 used
  // below come from a signed manifest.
  if (core::Status verified = verify_release(release, endpoint.public_key); !verified) return verified.error();
  const std::filesystem::path target = updates_folder / INSTALLER_LOCAL_NAME;
  // A missing, older or busy file is simply downloaded again.
  if (verify_installer(release, target)) return target;
  if (core::Status downloaded = download_installer(endpoint, target, true, release); !downloaded)
    return downloaded.error();
  return target;
}

core::Status download_installer(const UpdateEndpoint& endpoint, const std::filesystem::path& target, bool replace,
                                const Release& release) {
  return write_swept(target, replace, [&](void* file) -> core::Status {
    Sha256 state;
    // The signed size is the byte limit handed to http_download, and the same hash state is then
    // finished by check_installer_digest.
    const auto received = http_download(endpoint, installer_path(release.version), release.size, state, file);
    if (!received) return received.error();
    return check_installer_digest(release, received.value(), state);
  });
}

core::Result<FileHandle> verify_installer(const Release& release, const std::filesystem::path& path,
                                          std::size_t block_size) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return core::last_os_error();
  LARGE_INTEGER length;
  if (!GetFileSizeEx(file.get(), &length)) return core::last_os_error();
  // The length is compared before any reading, so a file of the wrong size is rejected without
  // being hashed.
  if (static_cast<std::uint64_t>(length.QuadPart) != release.size)
    return core::Error{"installer length mismatch", {}};

  Sha256 state;
  const auto buffer = std::make_unique<std::uint8_t[]>(block_size);
  std::uint64_t left = release.size;
  while (left > 0) {
    DWORD read = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(left, block_size));
    if (!ReadFile(file.get(), buffer.get(), want, &read, nullptr)) return core::last_os_error();
    if (read == 0) break;  // shorter than it said: the digest check below fails
    if (core::Status fed = state.update(buffer.get(), read); !fed) return fed.error();
    left -= read;
  }
  if (core::Status matches = check_installer_digest(release, static_cast<std::uint64_t>(length.QuadPart), state);
      !matches)
    return matches.error();
  return file;
}

core::Status check_installer_digest(const Release& release, std::uint64_t byte_count, Sha256& state) {
  // A wrong count and a wrong or unavailable digest give the same error; finish runs only once the
  // count matches, and release.sha256 is lower-case hex as verify_release requires, the same form
  // lower_hex produces.
  const core::Error mismatch{"installer failed integrity check", {}};
  if (byte_count != release.size) return mismatch;
  const auto digest = state.finish();
  if (!digest || lower_hex(digest.value()) != release.sha256) return mismatch;
  return {};
}

}  // namespace nesk::update
