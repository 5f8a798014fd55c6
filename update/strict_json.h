#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/error.h"

namespace nesk::update {

// One JSON value with nothing but JSON whitespace around it. Stricter than the library's own
// parse: a byte-order mark and a member named twice in one object are errors. Numbers keep the
// library's kinds, so a fraction, an exponent or an integer beyond 64 bits reads as a float.
core::Result<nlohmann::json> parse_strict_json(std::string_view bytes);

}  // namespace nesk::update
