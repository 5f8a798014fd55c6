/*
 * Chooses between Russian and English text. Ru and En decide directly, while System asks Windows
 * for the user's UI language and checks its primary language.
 */
#include "core/text_choice.h"

#include <windows.h>

namespace nesk::core {

bool language_is_russian(Language language, std::uint16_t ui_language) {
  switch (language) {
    case Language::Ru: return true;
    // The low 10 bits of a LANGID hold the primary language, so ru-RU (0x0419) gives 0x19, which
    // is LANG_RUSSIAN.
    case Language::System: return (ui_language & 0x3FF) == LANG_RUSSIAN;
    default: return false;
  }
}

bool ui_is_russian(const Settings& settings) {
  // The operating system is queried only for System.
  if (settings.language != Language::System) return language_is_russian(settings.language, 0);
  return language_is_russian(Language::System, GetUserDefaultUILanguage());
}

std::string_view tr(const Settings& settings, std::string_view russian, std::string_view english) {
  return ui_is_russian(settings) ? russian : english;
}

}  // namespace nesk::core
