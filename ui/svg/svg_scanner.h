#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace nesk::ui {

// Reads the numbers of SVG attribute text. Separators are white space and at most one comma;
// a sign or a second dot also ends a number, so "0-1" and ".5.5" are two numbers each.
class SvgScanner {
 public:
  explicit SvgScanner(std::string_view text) : text_(text) {}

  // Skips white space and at most one comma; true when text remains.
  bool skip_separators();
  bool at_end();
  // The next character after white space, without consuming it; '\0' at the end.
  char peek();
  void advance() { ++pos_; }

  std::optional<float> number();
  // An arc flag: a single '0' or '1', which need not be followed by a separator ("a1 1 0 011 1").
  std::optional<bool> flag();

 private:
  void skip_space();

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace nesk::ui
