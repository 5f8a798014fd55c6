/*
 * Tokenises SVG attribute text. SvgScanner keeps a position in the text it views, and each reading
 * call skips white space first, so callers can mix peek, number, flag and skip_separators freely.
 * number finds the longest numeric prefix by hand and passes exactly that span to from_chars.
 */
#include "ui/svg/svg_scanner.h"

#include <charconv>

namespace nesk::ui {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void SvgScanner::skip_space() {
  while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
}

// Returns false at the end, which path parsing uses to detect missing arguments.
bool SvgScanner::skip_separators() {
  skip_space();
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ++pos_;
    skip_space();
  }
  return pos_ < text_.size();
}

bool SvgScanner::at_end() {
  skip_space();
  return pos_ >= text_.size();
}

char SvgScanner::peek() {
  skip_space();
  return pos_ < text_.size() ? text_[pos_] : '\0';
}

std::optional<float> SvgScanner::number() {
  skip_space();
  std::size_t end = pos_;
  if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) ++end;
  const std::size_t mantissa_start = end;
  while (end < text_.size() && is_digit(text_[end])) ++end;
  if (end < text_.size() && text_[end] == '.') {
    ++end;
    while (end < text_.size() && is_digit(text_[end])) ++end;
  }
  const std::size_t mantissa_length = end - mantissa_start;
  // A lone sign or a lone dot, such as "-" or ".", is not a number and leaves the position where
  // it was.
  if (mantissa_length == 0 || (mantissa_length == 1 && text_[mantissa_start] == '.')) return std::nullopt;
  // An exponent counts only with digits after it, so a stray "e" is left for the caller to refuse.
  if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
    std::size_t exp = end + 1;
    if (exp < text_.size() && (text_[exp] == '+' || text_[exp] == '-')) ++exp;
    if (exp < text_.size() && is_digit(text_[exp])) {
      while (exp < text_.size() && is_digit(text_[exp])) ++exp;
      end = exp;
    }
  }
  // from_chars takes no leading '+'.
  const std::size_t first = text_[pos_] == '+' ? pos_ + 1 : pos_;
  float value = 0;
  const auto [ptr, ec] = std::from_chars(text_.data() + first, text_.data() + end, value);
  // from_chars reports an out-of-range value such as "1e99" for a float as an error, so it reads
  // as a bad number.
  if (ec != std::errc() || ptr != text_.data() + end) return std::nullopt;
  // The position moves only on success.
  pos_ = end;
  return value;
}

std::optional<bool> SvgScanner::flag() {
  const char c = peek();
  // A failed flag consumes nothing.
  if (c != '0' && c != '1') return std::nullopt;
  ++pos_;
  return c == '1';
}

}  // namespace nesk::ui
