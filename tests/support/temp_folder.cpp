/*
 * Makes a uniquely named folder for each TempFolder and removes it with its contents. Beside it
 * are small helpers that write bytes (making parent folders), read bytes, wait for bytes to appear
 * and list a folder's sorted entries.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/message_pump.h"

namespace nesk::testing {

TempFolder::TempFolder() {
  // Counts the folders made in this process: with process id 4120 the first is nesk-test-4120-0
  // and the next nesk-test-4120-1.
  static std::atomic<int> next{0};
  wchar_t base[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, base);
  path_ = std::filesystem::path(base) /
          (L"nesk-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(next++));
  // A leftover from an earlier process that had the same id is cleared first.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code form, so a locked file leaves the folder behind instead of throwing from a
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write test file");
}

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string read_when_written(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  std::string bytes;
  (void)pump_until([&] { return !(bytes = read_bytes(path)).empty(); }, limit);
  return bytes;
}

std::vector<std::wstring> folder_entries(const std::filesystem::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace nesk::testing
