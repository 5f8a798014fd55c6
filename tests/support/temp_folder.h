#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nesk::testing {

// A fresh empty folder under the Windows temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::wstring_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void write_bytes(const std::filesystem::path& path, std::string_view bytes);
std::string read_bytes(const std::filesystem::path& path);
// The file's bytes once it opens with something in it, or empty when it does not within `limit`;
// pumps this thread's messages meanwhile. For a file another process renames into place: until
// that process lets go of the renamed file, it is there but does not open.
std::string read_when_written(const std::filesystem::path& path, std::chrono::milliseconds limit);
// Names of the entries in a folder, sorted.
std::vector<std::wstring> folder_entries(const std::filesystem::path& folder);

}  // namespace nesk::testing
