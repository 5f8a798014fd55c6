#pragma once

#include <filesystem>

#include "core/error.h"
#include "update/release.h"
#include "update/update_endpoint.h"

namespace nesk::update {

// Verifies the release, that it is newer than the running version and "pending-setup.exe" in
// the updates folder, then starts it with "/S /UPDATE" and the two update variables while the
// file is still locked against writers. Neither waits for nor watches the installer.
core::Status launch_installer(const UpdateEndpoint& endpoint, const Release& release,
                              const std::filesystem::path& updates_folder,
                              const std::filesystem::path& application_folder, unsigned long resident_pid);

}  // namespace nesk::update
