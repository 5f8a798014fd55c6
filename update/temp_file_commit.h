#pragma once

#include <filesystem>

#include "core/atomic_write.h"
#include "core/error.h"

namespace nesk::update {

// Creates the folder, sweeps its stale temporary files and opens a fresh one
// (".nesk-{pid}-{n}.tmp", numbered by the shared counter).
core::Result<core::TempFile> open_temp_file_in(const std::filesystem::path& folder);

// Flushes and closes the temporary file and moves it onto the target in one step; on any
// failure the temporary file is deleted and the target is left as it was.
core::Status commit_temp_file(core::TempFile& temp, const std::filesystem::path& target, bool replace);

// Closes and deletes the temporary file; a failed delete is ignored.
void discard_temp_file(core::TempFile& temp);

}  // namespace nesk::update
