#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.h"

namespace nesk::ui {

// One start or end tag of an XML document, with its attributes in document order.
struct SvgTag {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  bool end = false;           // </name>
  bool self_closing = false;  // <name ... />

  // The attribute's value, or nullptr when the tag does not have it.
  const std::string* attribute(std::string_view attribute_name) const;
};

// The tags of a document, skipping text, comments, declarations and processing instructions.
// Enough XML for icon documents: no entities are expanded and nesting is not checked here.
core::Result<std::vector<SvgTag>> read_svg_tags(std::string_view document);

}  // namespace nesk::ui
