#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/error.h"
#include "update/release.h"

namespace nesk::update {

// A Release from a JSON object: the five members each once, integers without fraction, exponent
// or sign, strings for the rest; other members are skipped.
core::Result<Release> release_from_json(const nlohmann::json& object);

// A Release from a whole document (the manifest body).
core::Result<Release> parse_release(std::string_view bytes);

// The compact written form, members in declared order.
std::string release_json(const Release& release);

}  // namespace nesk::update
