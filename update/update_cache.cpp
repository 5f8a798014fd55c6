/*
 * Reads and writes "stable.json", the cached release in the updates folder. cached_json writes the
 * check time and the release. parse_cached reads them back through the strict parser and
 * release_from_json. read_cache reads at most CACHE_MAX_BYTES from disk and drops any copy whose
 * release fails verify_release. write_cache passes the serialized bytes to write_swept.
 */
#include "update/update_cache.h"

#include <windows.h>

#include "core/data_dir.h"
#include "update/release_json.h"
#include "update/strict_json.h"
#include "update/stale_temp_files.h"

namespace nesk::update {

std::filesystem::path updates_dir() { return core::data_dir() / L"updates"; }

std::string cached_json(const Cached& cached) {
  return "{\"checked\":" + std::to_string(cached.checked) + ",\"release\":" + release_json(cached.release) + "}";
}

core::Result<Cached> parse_cached(std::string_view bytes) {
  // The input is cut to its first CACHE_MAX_BYTES bytes, so an oversize file is judged only by
  // that prefix.
  const auto document = parse_strict_json(bytes.substr(0, CACHE_MAX_BYTES));
  if (!document) return document.error();
  const nlohmann::json& object = document.value();
  if (!object.is_object()) return core::Error{"the cache must be a JSON object", {}};
  const auto checked = object.find("checked");
  // is_number_unsigned refuses negatives and fractions such as -1 or 1.5. A value beyond 64 bits
  // parses as a float and is refused too.
  if (checked == object.end() || !checked->is_number_unsigned())
    return core::Error{"missing or mistyped \"checked\"", {}};
  const auto release = object.find("release");
  if (release == object.end()) return core::Error{"missing \"release\"", {}};
  auto read = release_from_json(*release);
  if (!read) return read.error();
  return Cached{checked->get<std::uint64_t>(), std::move(read).value()};
}

std::optional<Cached> read_cache(const std::filesystem::path& updates_folder, std::string_view public_key) {
  HANDLE file = CreateFileW((updates_folder / L"stable.json").c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // The buffer holds CACHE_MAX_BYTES, so the loop stops once it is full or a read returns nothing
  // at end of file.
  std::string bytes(CACHE_MAX_BYTES, '\0');
  std::size_t filled = 0;
  bool failed = false;
  while (filled < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &read, nullptr)) {
      failed = true;
      break;
    }
    if (read == 0) break;
    filled += read;
  }
  CloseHandle(file);
  // A read error drops the cache entirely instead of parsing a partial buffer.
  if (failed) return std::nullopt;
  bytes.resize(filled);
  auto cached = parse_cached(bytes);
  if (!cached || !verify_release(cached.value().release, public_key)) return std::nullopt;
  return std::move(cached).value();
}

std::optional<Release> read_cached_release(const std::filesystem::path& updates_folder, std::string_view public_key) {
  auto cached = read_cache(updates_folder, public_key);
  if (!cached) return std::nullopt;
  return std::move(cached->release);
}

core::Status write_cache(const std::filesystem::path& target, bool replace, const Cached& cached) {
  // The lambda holds the serialized text by value, so it is built once before write_swept runs.
  return write_swept(target, replace, [bytes = cached_json(cached)](void* file) { return core::write_all(file, bytes); });
}

}  // namespace nesk::update
