#include "core/document/embedded_font.h"

#include <optional>

#include "core/resource.h"

namespace nesk::core {
namespace {

std::optional<Font> load_font() {
  Result<Font> font = Font::parse(program_resource(L"NESK_FONT"));
  if (!font) return std::nullopt;
  return std::move(font).value();
}

}  // namespace

const Font* embedded_font() {
  // A function-local static: the first caller parses, racing callers wait, later calls just read.
  static const std::optional<Font> font = load_font();
  return font ? &*font : nullptr;
}

}  // namespace nesk::core
