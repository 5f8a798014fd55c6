#include "core/document/embedded_font.h"

#include <optional>

#include <windows.h>

namespace nesk::core {
namespace {

std::span<const std::uint8_t> font_resource() {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC resource = FindResourceW(module, L"NESK_FONT", RT_RCDATA);
  if (resource == nullptr) return {};
  const HGLOBAL loaded = LoadResource(module, resource);
  if (loaded == nullptr) return {};
  const void* bytes = LockResource(loaded);
  if (bytes == nullptr) return {};
  // Resource memory belongs to the mapped program image and stays valid for the whole process.
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, resource)};
}

std::optional<Font> load_font() {
  Result<Font> font = Font::parse(font_resource());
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
