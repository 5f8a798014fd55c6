#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace nesk::core {

// A failure as the user may read it: one message plus the causes behind it, outermost first.
struct Error {
  std::string message;
  std::vector<std::string> causes;

  // The message followed, for each cause from the outermost inward, by ": " and the cause.
  std::string full_text() const;
};

// The system's text for a Windows error code, trailing white space removed, then " (os error N)";
// "(os error N)" alone for a code the system has no text for.
Error os_error(std::uint32_t code);
// os_error of GetLastError().
Error last_os_error();

// The value of a fallible operation, or its error.
template <class T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

using Status = Result<void>;

}  // namespace nesk::core
