#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/error.h"

namespace nesk::core {

// Numbers every temporary file of this process; each attempt takes the next value.
std::atomic<std::uint64_t>& temp_file_counter();

// Fills the open temporary file (a HANDLE open for writing).
using TempFileWriter = std::function<Status(void* file)>;

// Writes the target through a temporary file ".nesk-{pid}-{n}.tmp" beside it (created new, the
// next n while the name is taken): `write` fills it, then it is flushed, closed and moved onto
// the target in one step, over an existing one only with `replace`. Missing parent folders are
// created. Any failure after the temporary file was made deletes it and leaves the target as it
// was. `name_taken`, when given, tells whether it was the final move that failed because the
// target exists: a folder or temporary file that could not be made never means that.
Status write_atomic(const std::filesystem::path& target, bool replace, const TempFileWriter& write,
                    bool* name_taken = nullptr);
// The same with the bytes as the content.
Status write_atomic(const std::filesystem::path& target, std::string_view bytes, bool replace = true);

// Writes every byte to an open file (a HANDLE), in as many calls as it takes.
Status write_all(void* file, std::string_view bytes);

}  // namespace nesk::core
