/*
 * Turns a Windows virtual-key code into a stable key name. It checks letter, digit, numpad and
 * function-key ranges arithmetically first, then looks the code up in a small table, and falls
 * back to a hex name.
 */
#include "ui/input/key_names.h"

#include <cstdio>

namespace nesk::ui {

std::string key_name(std::uint32_t vk) {
  // Letter codes equal the upper-case ASCII letters, so 'C' (0x43) gives "c".
  if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk - 'A' + 'a'));
  if (vk >= '0' && vk <= '9') return std::string(1, static_cast<char>(vk));
  // 0x60..0x69 are the ten numpad digits, so 0x65 gives "numpad5".
  if (vk >= 0x60 && vk <= 0x69) return "numpad" + std::to_string(vk - 0x60);
  // 0x70 is F1, so subtracting 0x6F numbers the range from one: 0x74 gives "f5", and 0x87 gives
  // "f24".
  if (vk >= 0x70 && vk <= 0x87) return "f" + std::to_string(vk - 0x6F);
  static constexpr struct {
    std::uint32_t vk;
    const char* name;
  } kNamed[] = {
      {0x08, "backspace"}, {0x09, "tab"},      {0x0D, "enter"},     {0x10, "shift"},    {0x11, "control"},
      {0x12, "alt"},       {0x13, "pause"},    {0x14, "capslock"},  {0x1B, "escape"},   {0x20, "space"},
      {0x21, "pageup"},    {0x22, "pagedown"}, {0x23, "end"},       {0x24, "home"},     {0x25, "left"},
      {0x26, "up"},        {0x27, "right"},    {0x28, "down"},      {0x2C, "printscreen"}, {0x2D, "insert"},
      {0x2E, "delete"},    {0x5B, "windows"},  {0x5C, "windows"},   {0x5D, "menu"},     {0x6A, "multiply"},
      {0x6B, "add"},       {0x6D, "subtract"}, {0x6E, "decimal"},   {0x6F, "divide"},   {0xA0, "shift"},
      {0xA1, "shift"},     {0xA2, "control"},  {0xA3, "control"},   {0xA4, "alt"},      {0xA5, "alt"},
      {0xBA, ";"},         {0xBB, "="},        {0xBC, ","},         {0xBD, "-"},        {0xBE, "."},
      {0xBF, "/"},         {0xC0, "`"},        {0xDB, "["},         {0xDC, "\\"},       {0xDD, "]"},
      {0xDE, "'"},
  };
  for (const auto& k : kNamed) {
    if (k.vk == vk) return k.name;
  }
  // "vk-", two hex digits and the terminator need six bytes, and the mask keeps the number to two
  // digits.
  char text[8];
  std::snprintf(text, sizeof text, "vk-%02x", static_cast<unsigned>(vk & 0xFF));
  return text;
}

bool is_modifier_key(std::uint32_t vk) {
  // The generic Shift, Control and Alt codes, their left and right variants, and both Windows
  // keys.
  return (vk >= 0x10 && vk <= 0x12) || (vk >= 0xA0 && vk <= 0xA5) || vk == 0x5B || vk == 0x5C;
}

}  // namespace nesk::ui
