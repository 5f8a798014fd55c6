#pragma once

#include <filesystem>

#include "core/atomic_write.h"
#include "core/error.h"

namespace nesk::update {

// Deletes the temporary files ".nesk-{pid}-{n}.tmp" in the folder whose writing process no
// longer runs. A writer that ended mid-write (a studio closed during a download) would
// otherwise leave up to 128 MiB behind for good. Files of running processes stay, whoever they
// are; failures are ignored.
void remove_stale_temp_files(const std::filesystem::path& folder);

// core::write_atomic into the updates folder, which first loses what ended writers left there.
core::Status write_swept(const std::filesystem::path& target, bool replace, const core::TempFileWriter& write);

}  // namespace nesk::update
