/*
 * Builds a readable shortcut name from modifier bits and a key code.
 */
#include "core/hotkey_label.h"

#include <cstdio>

namespace nesk::core {
namespace {

std::string key_name(std::uint32_t key) {
  if (key == 0x2C) return "Print Screen";
  // 0x70 gives "F1" and 0x87 gives "F24".
  if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x6F);
  if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A)) return std::string(1, static_cast<char>(key));
  char hex[16];
  std::snprintf(hex, sizeof hex, "VK %02X", static_cast<unsigned>(key));
  return hex;
}

}  // namespace

std::string hotkey_label(std::uint32_t mods, std::uint32_t key) {
  static constexpr struct {
    std::uint32_t bit;
    const char* name;
  } kModifiers[] = {{2, "Ctrl"}, {1, "Alt"}, {4, "Shift"}, {8, "Win"}};
  std::string label;
  for (const auto& modifier : kModifiers) {
    if (mods & modifier.bit) {
      label += modifier.name;
      label += '+';
    }
  }
  label += key_name(key);
  return label;
}

}  // namespace nesk::core
