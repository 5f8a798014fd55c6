#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/error.h"
#include "ui/svg/svg_icon.h"

namespace nesk::ui {

// Icons read once per document text: views rebuild their elements every frame with the same
// literal documents, so parsing again each time would be wasted work. Failures are remembered
// too, so a broken document is reported the same way every time without being read again.
class SvgIconCache {
 public:
  core::Result<std::shared_ptr<const SvgIcon>> get(std::string_view document);
  std::size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, core::Result<std::shared_ptr<const SvgIcon>>, std::less<>> entries_;
};

}  // namespace nesk::ui
