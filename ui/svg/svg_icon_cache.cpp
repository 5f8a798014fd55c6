/*
 * Memoises parse_svg_icon by exact document text, keeping both parsed icons and errors in
 * entries_.
 */
#include "ui/svg/svg_icon_cache.h"

namespace nesk::ui {

core::Result<std::shared_ptr<const SvgIcon>> SvgIconCache::get(std::string_view document) {
  // std::less<> lets a string_view be looked up without building a string; only a miss copies the
  // text into a key.
  if (const auto it = entries_.find(document); it != entries_.end()) return it->second;
  auto parsed = parse_svg_icon(document);
  core::Result<std::shared_ptr<const SvgIcon>> entry =
      parsed ? core::Result<std::shared_ptr<const SvgIcon>>(std::make_shared<const SvgIcon>(std::move(parsed.value())))
             : core::Result<std::shared_ptr<const SvgIcon>>(parsed.error());
  return entries_.emplace(std::string(document), std::move(entry)).first->second;
}

}  // namespace nesk::ui
