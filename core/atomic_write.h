#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/error.h"

namespace nesk::core {

// Numbers every temporary file of this process; each attempt takes the next value.
std::atomic<std::uint64_t>& temp_file_counter();

// An open temporary file ".nesk-{pid}-{n}.tmp" in a folder, created new.
struct TempFile {
  void* handle;  // HANDLE, open for writing
  std::filesystem::path path;
};

// Creates a fresh temporary file in the folder, taking the next number while the name is taken.
Result<TempFile> create_temp_file(const std::filesystem::path& folder);

// Replaces the target's content with the bytes through a flushed temporary file and one move,
// creating missing parent folders. A failure leaves the target as it was and no temporary file.
Status write_atomic(const std::filesystem::path& target, std::string_view bytes);

}  // namespace nesk::core
