/*
 * Parses and orders Semantic Versioning text. parse_semantic_version splits off the build at the
 * first "+", then the pre-release at the first "-", and requires exactly three numeric core parts.
 * compare_versions orders by the numbers, then the pre-release lists, then the build lists through
 * compare_identifiers.
 */
#include "update/semantic_version.h"

#include <optional>
#include <vector>

namespace nesk::update {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}
bool all_digits(std::string_view s) {
  for (char c : s)
    if (!is_digit(c)) return false;
  return !s.empty();
}

std::optional<std::uint64_t> parse_number(std::string_view s) {
  // Digits only, and "0" is allowed but "07" is not.
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : s) {
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Stops before value * 10 + digit would pass UINT64_MAX: 18446744073709551615 parses, while
    // 18446744073709551616 fails on its last digit.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Splits at every dot: "1..2" gives "1", "" and "2", and "" gives one empty part, so empty
// identifiers reach the callers to reject or compare.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}

// Dot-separated identifiers; numeric ones of the pre-release part take no leading zero.
bool valid_identifiers(std::string_view s, bool numeric_without_leading_zero) {
  for (std::string_view id : split_dots(s)) {
    if (id.empty()) return false;
    for (char c : id)
      if (!is_identifier_char(c)) return false;
    if (numeric_without_leading_zero && all_digits(id) && id.size() > 1 && id[0] == '0') return false;
  }
  return true;
}

int compare_numbers(std::string_view a, std::string_view b) {
  // Longer digit strings rank higher and same-length ones compare by character, so "9" is lower
  // than "10".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Precedence of two dot-separated identifier lists by SemVer's rule 11.
int compare_identifiers(std::string_view a, std::string_view b) {
  const auto left = split_dots(a), right = split_dots(b);
  for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
    // Numeric identifiers rank below alphanumeric ones, and when one list is a prefix of the other
    // the shorter ranks lower, so alpha is lower than alpha.1.
    const bool ln = all_digits(left[i]), rn = all_digits(right[i]);
    int order;
    if (ln && rn) order = compare_numbers(left[i], right[i]);
    else if (ln != rn) order = ln ? -1 : 1;
    else order = left[i].compare(right[i]) < 0 ? -1 : (left[i] == right[i] ? 0 : 1);
    if (order != 0) return order;
  }
  return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

}  // namespace

core::Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  const core::Error bad{"invalid semantic version \"" + std::string(text.substr(0, 64)) + "\"", {}};
  std::string_view core_part = text;
  std::string_view pre, build;
  bool has_pre = false, has_build = false;
  if (const std::size_t plus = core_part.find('+'); plus != std::string_view::npos) {
    // The build is split off first, so in "1.0.0-a+b-c" the build is "b-c" and the pre-release
    // "a".
    build = core_part.substr(plus + 1);
    core_part = core_part.substr(0, plus);
    has_build = true;
  }
  if (const std::size_t dash = core_part.find('-'); dash != std::string_view::npos) {
    pre = core_part.substr(dash + 1);
    core_part = core_part.substr(0, dash);
    has_pre = true;
  }
  const auto numbers = split_dots(core_part);
  if (numbers.size() != 3) return bad;
  SemanticVersion version;
  std::uint64_t* fields[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto value = parse_number(numbers[i]);
    if (!value) return bad;
    *fields[i] = *value;
  }
  if (has_pre && !valid_identifiers(pre, true)) return bad;
  if (has_build && !valid_identifiers(build, false)) return bad;
  version.pre_release = std::string(pre);
  version.build = std::string(build);
  return version;
}

int compare_versions(const SemanticVersion& a, const SemanticVersion& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // A version without a pre-release ranks above one with it: 1.0.0 is higher than 1.0.0-rc.1.
  if (a.pre_release.empty() != b.pre_release.empty()) return a.pre_release.empty() ? 1 : -1;
  if (const int order = compare_identifiers(a.pre_release, b.pre_release); order != 0) return order;
  // Two empty parts compare equal, since each splits into one empty identifier.
  return compare_identifiers(a.build, b.build);
}

}  // namespace nesk::update
