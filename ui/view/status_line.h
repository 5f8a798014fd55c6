#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/error.h"

namespace nesk::ui {

// The one-line notice under a window's content, and the one way to write it: what the user's
// last action had to say, until something clears it.
//   - a notice of its own (a refused input, a confirmation) replaces the line;
//   - an action reports its outcome: a failure shows its error's first message, a success
//     clears the line (an action with something to confirm shows its notice instead);
//   - a fresh start (another page, another attempt) clears it.
class StatusLine {
 public:
  StatusLine() = default;
  explicit StatusLine(std::optional<std::string> text) : text_(std::move(text)) {}

  const std::optional<std::string>& text() const { return text_; }
  explicit operator bool() const { return text_.has_value(); }
  bool operator==(const std::optional<std::string>& text) const { return text_ == text; }

  void show(std::string notice) { text_ = std::move(notice); }
  void show(const core::Error& failure) { show(failure.message); }
  void report(const core::Status& outcome) {
    if (outcome) {
      clear();
    } else {
      show(outcome.error());
    }
  }
  void clear() { text_.reset(); }

 private:
  std::optional<std::string> text_;
};

}  // namespace nesk::ui
