#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nesk::core {

// A state file's bytes as the JSON library may safely read them, or absent when they are
// damaged in a way the library would let pass: a byte-order mark (which it skips) or a NUL
// byte (which it takes as the end of the input). Numbers too large for a double, which fail
// the library's whole parse, become the fraction 0.5: an unknown settings key is skipped
// whatever its value, and no state file accepts a fraction where it reads a value.
std::optional<std::string> readable_json_text(std::string_view bytes);

// One JSON value followed only by white space, as the state files hold it. Absent on any fault.
std::optional<nlohmann::json> parse_json_document(std::string_view bytes);

}  // namespace nesk::core
