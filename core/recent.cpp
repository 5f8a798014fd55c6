/*
 * Keeps the recently saved paths in "recent.json" in the data folder, stored as a JSON array of
 * UTF-8 strings with the newest first. load_recent reads the array and throws it away whole if any
 * entry is not a string. It keeps at most RECENT_LIMIT paths that still exist. add_recent rebuilds
 * the list from load_recent, removes entries that same_path matches, puts the new path first,
 * trims the list and rewrites the whole file with write_atomic. same_path compares the components
 * split_path produces, never the raw text.
 */
#include "core/recent.h"

#include <cwctype>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/atomic_write.h"
#include "core/data_dir.h"
#include "core/file_system.h"
#include "core/json_text.h"
#include "core/unicode.h"

namespace nesk::core {
namespace {

std::filesystem::path recent_path(const std::filesystem::path& folder) { return folder / L"recent.json"; }

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The views in names point into the string given to split_path, so a PathParts must not outlive
// that string.
struct PathParts {
  std::wstring prefix;  // "C:" or the "\\server\share" of a network path
  bool rooted = false;
  std::vector<std::wstring_view> names;
};

PathParts split_path(std::wstring_view text) {
  PathParts parts;
  // Example: "c:/a" gives prefix "C:" and leaves "/a", which is rooted with names ["a"].
  if (text.size() >= 2 && text[1] == L':' && std::iswalpha(text[0])) {
    parts.prefix = std::wstring{static_cast<wchar_t>(std::towupper(text[0])), L':'};
    text.remove_prefix(2);
  } else if (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1])) {
    // Network path: the server and share belong to the prefix.
    size_t end = 2;
    // Trace for "\\srv\share\x": end starts at 2, stops at the separator at 5 and steps past it to
    // 6, then stops at 11. The prefix is "\\srv\share" and "\x" remains. "//srv/share/x" gives the
    // same prefix.
    for (int part = 0; part < 2 && end <= text.size(); ++part) {
      while (end < text.size() && !is_separator(text[end])) ++end;
      if (part == 0 && end < text.size()) ++end;
    }
    for (wchar_t c : text.substr(0, end)) parts.prefix += is_separator(c) ? L'\\' : c;
    text.remove_prefix(end);
  }
  parts.rooted = !text.empty() && is_separator(text[0]);
  size_t start = 0;
  // i runs up to text.size() inclusive so the last name is flushed. Empty names from doubled or
  // trailing separators are dropped, so "a//b/" gives ["a","b"].
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !is_separator(text[i])) continue;
    const std::wstring_view name = text.substr(start, i - start);
    // A leading "." of a relative path says "here"; any later one says nothing.
    const bool leading_dot = name == L"." && parts.names.empty() && !parts.rooted && parts.prefix.empty();
    // ".." is kept as an ordinary name and not resolved. Because the leading "." is kept, "./a"
    // and "a" differ.
    if (!name.empty() && (name != L"." || leading_dot)) parts.names.push_back(name);
    start = i + 1;
  }
  return parts;
}

}  // namespace

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  const PathParts left = split_path(a.native());
  const PathParts right = split_path(b.native());
  return left.prefix == right.prefix && left.rooted == right.rooted && left.names == right.names;
}

std::vector<std::filesystem::path> load_recent(const std::filesystem::path& data_folder) {
  std::vector<std::filesystem::path> paths;
  Result<std::string> bytes = read_file(recent_path(data_folder));
  if (!bytes) return paths;
  std::optional<nlohmann::json> list = parse_json_document(bytes.value());
  if (!list || !list->is_array()) return paths;
  for (const nlohmann::json& entry : *list) {
    // One non-string entry discards the whole list, not just that entry.
    if (!entry.is_string()) return {};
  }
  for (const nlohmann::json& entry : *list) {
    // The cap counts only kept paths, so entries that are gone or fail to convert do not use up a
    // slot.
    if (paths.size() == RECENT_LIMIT) break;
    std::optional<std::filesystem::path> path = stored_path_from_utf8(entry.get_ref<const std::string&>());
    // Paths whose files no longer exist are dropped here. The next add_recent then rewrites the
    // file without them.
    if (path && path_exists(*path)) paths.push_back(std::move(*path));
  }
  return paths;
}

std::vector<std::filesystem::path> load_recent() { return load_recent(data_dir()); }

Status add_recent(const std::filesystem::path& path, const std::filesystem::path& data_folder) {
  // Because the list comes from load_recent, a damaged file is replaced and vanished paths are
  // pruned when the file is written.
  std::vector<std::filesystem::path> list = load_recent(data_folder);
  std::erase_if(list, [&](const std::filesystem::path& entry) { return same_path(entry, path); });
  // Example: with 10 stored paths and a new one, the list reaches 11 and the oldest is cut off.
  list.insert(list.begin(), path);
  if (list.size() > RECENT_LIMIT) list.resize(RECENT_LIMIT);

  nlohmann::json text = nlohmann::json::array();
  for (const std::filesystem::path& entry : list) {
    std::optional<std::string> utf8 = path_to_utf8(entry);
    // If any entry fails to convert, nothing is written and the old file stays as it was.
    if (!utf8) return Error{"path contains invalid UTF-8 characters", {}};
    text.push_back(std::move(*utf8));
  }
  return write_atomic(recent_path(data_folder), text.dump());
}

Status add_recent(const std::filesystem::path& path) { return add_recent(path, data_dir()); }

}  // namespace nesk::core
