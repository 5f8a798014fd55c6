#pragma once

#include <cstdint>
#include <string>

namespace nesk::ui {

// The name of a key from its Windows virtual-key code, never from the character the layout
// types: the key that types "с" under a Russian layout is still "c", so Ctrl+C copies there too.
// Letters and digits are "a".."z" and "0".."9"; other keys have lower-case names ("escape",
// "enter", "tab", "space", "left", "f5", "numpad0"); punctuation keys are named by what they
// type on a US layout ("-", "[", ";"). A code with no name is "vk-" and two hex digits.
std::string key_name(std::uint32_t virtual_key);

// Shift, Control, Alt and the Windows keys, left, right or either: they change the modifiers
// instead of pressing a key of their own.
bool is_modifier_key(std::uint32_t virtual_key);

}  // namespace nesk::ui
