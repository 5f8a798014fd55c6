#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"

namespace nesk::update {

// A Semantic Versioning 2.0.0 version: MAJOR.MINOR.PATCH[-pre-release][+build].
struct SemanticVersion {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;  // empty: none
  std::string build;        // empty: none
};

// Parses the text form exactly: no "v", no whitespace, no leading zeros, numbers within 64 bits.
core::Result<SemanticVersion> parse_semantic_version(std::string_view text);

// Negative, zero or positive as a is lower than, equal to or higher than b; build parts
// break a tie last.
int compare_versions(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace nesk::update
