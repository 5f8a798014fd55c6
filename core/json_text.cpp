/*
 * Prepares state-file bytes for the JSON library and parses them without exceptions.
 * readable_json_text copies string literals verbatim and checks each number token outside them,
 * swapping those that overflow a double for 0.5 and refusing input with a byte-order mark or a
 * NUL. parse_json_document runs that step first, then returns nothing when either step fails.
 */
#include "core/json_text.h"

#include <cmath>
#include <cstdlib>

namespace nesk::core {
namespace {

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number grammar of JSON: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool is_json_number(std::string_view token) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < token.size() && is_digit(token[i])) ++i;
    return i > start;
  };
  if (i < token.size() && token[i] == '-') ++i;
  // A leading zero takes no further digits, so "01" leaves a digit unread and is rejected.
  if (i < token.size() && token[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < token.size() && token[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == token.size();
}

// Whether a well-formed number token overflows a double, as the library would read it.
bool overflows_double(std::string_view token) {
  if (!is_json_number(token)) return false;
  // strtod needs a NUL-terminated copy; "1e400" and "-1e400" both read as infinity.
  const std::string text(token);
  return std::isinf(std::strtod(text.c_str(), nullptr));
}

}  // namespace

std::optional<std::string> readable_json_text(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  std::string text;
  text.reserve(bytes.size());
  bool in_string = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const char c = bytes[i];
    if (in_string) {
      text += c;
      // An escaped character is copied together with its backslash, so \" does not end the string.
      if (c == '\\' && i + 1 < bytes.size()) {
        text += bytes[i + 1];
        i += 2;
        continue;
      }
      if (c == '"') in_string = false;
      ++i;
      continue;
    }
    if (c == '"') {
      in_string = true;
      text += c;
      ++i;
      continue;
    }
    // A token runs over every number character, so "1-2" stays one malformed token.
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < bytes.size() && is_number_char(bytes[end])) ++end;
      const std::string_view token = bytes.substr(i, end - i);
      // Malformed tokens pass unchanged, for the library to refuse.
      text += overflows_double(token) ? std::string_view("0.5") : token;
      i = end;
      continue;
    }
    text += c;
    ++i;
  }
  return text;
}

std::optional<nlohmann::json> parse_json_document(std::string_view bytes) {
  std::optional<std::string> text = readable_json_text(bytes);
  if (!text) return std::nullopt;
  // On a parse failure the library returns a discarded value rather than throwing.
  nlohmann::json value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace nesk::core
