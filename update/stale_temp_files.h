#pragma once

#include <filesystem>

namespace nesk::update {

// Deletes the temporary files ".nesk-{pid}-{n}.tmp" in the folder whose writing process no
// longer runs. A writer that ended mid-write (a studio closed during a download) would
// otherwise leave up to 128 MiB behind for good. Files of running processes stay, whoever they
// are; failures are ignored.
void remove_stale_temp_files(const std::filesystem::path& folder);

}  // namespace nesk::update
