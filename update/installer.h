#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/error.h"
#include "update/file_handle.h"
#include "update/release.h"
#include "update/sha256.h"
#include "update/update_endpoint.h"

namespace nesk::update {

inline constexpr std::wstring_view INSTALLER_LOCAL_NAME = L"pending-setup.exe";
inline constexpr std::size_t INSTALLER_VERIFY_BLOCK = 8192;

// "/nesk/releases/{version}/tavrin.nesk-{version}-setup-x64.exe".
std::string installer_path(const std::string& version);

// Makes "pending-setup.exe" in the updates folder match the release, downloading only when the
// file there does not. Blocking (network and hashing).
core::Result<std::filesystem::path> ensure_installer(const UpdateEndpoint& endpoint, const Release& release,
                                                     const std::filesystem::path& updates_folder);

// Downloads the installer to target through a temporary file, verified before the rename.
core::Status download_installer(const UpdateEndpoint& endpoint, const std::filesystem::path& target, bool replace,
                                const Release& release);

// The file, still open and shared for reading only, when its length and SHA-256 match the
// release; read in blocks of block_size bytes.
core::Result<FileHandle> verify_installer(const Release& release, const std::filesystem::path& path,
                                          std::size_t block_size = INSTALLER_VERIFY_BLOCK);

// Whether the byte count and the finished digest match the release.
core::Status check_installer_digest(const Release& release, std::uint64_t byte_count, Sha256& state);

}  // namespace nesk::update
