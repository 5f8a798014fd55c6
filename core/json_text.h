#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nesk::core {

// One JSON value followed only by white space, as the state files hold it. Absent on any fault,
// including a byte-order mark, which the library would otherwise skip silently.
std::optional<nlohmann::json> parse_json_document(std::string_view bytes);

bool starts_with_utf8_bom(std::string_view bytes);

}  // namespace nesk::core
