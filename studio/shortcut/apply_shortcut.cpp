/*
 * Checks a recorded shortcut and commits it: the resident registers the pair first, and only then
 * is it written to the settings file. If saving fails, the settings get the old pair back and the
 * resident is asked to re-register it. active_hotkey and hotkey_conflict are then set from what
 * the resident actually holds. Notices go to the status line in the language the settings choose.
 */
#include "studio/shortcut/apply_shortcut.h"

#include "core/resident_messages.h"
#include "core/settings_file.h"
#include "core/text_choice.h"

namespace nesk::studio::shortcut {
namespace {

void show_notice(ShortcutState& state, std::string_view russian, std::string_view english) {
  state.status.show(std::string(core::tr(state.settings, russian, english)));
}

}  // namespace

// Built once, on the first call, as a function-local static; each entry forwards to the matching
// core call.
const ShortcutHost& system_shortcut_host() {
  static const ShortcutHost host{
      .set_resident_hotkey = [](std::uint32_t mods, std::uint32_t vk) { return core::set_resident_hotkey(mods, vk); },
      .query_resident_hotkey = [] { return core::query_resident_hotkey(); },
      .save_settings = [](const core::Settings& settings) { return core::save_settings(settings); },
  };
  return host;
}

bool recorded_key_accepted(core::Hotkey key) {
  if (key.key == VK_F12) return false;
  // F12 is checked first, so Ctrl+F12 is refused too; a bare letter (mods 0) is refused, while
  // Ctrl+A, bare F5 and bare Print Screen pass.
  return key.mods != 0 || key.key == VK_SNAPSHOT || (key.key >= VK_F1 && key.key <= VK_F24);
}

void validate_recorded_key(const ShortcutHost& host, ShortcutState state, RecordedKey result) {
  if (!result) return;
  if (!recorded_key_accepted(*result)) {
    show_notice(state, "Выберите сочетание с Ctrl, Alt или Shift. F12 зарезервирована Windows.",
               "Choose a shortcut with Ctrl, Alt or Shift. Windows reserves F12.");
    return;
  }
  apply_shortcut(host, state, result->mods, result->key);
}

void apply_shortcut(const ShortcutHost& host, ShortcutState state, std::uint32_t mods, std::uint32_t vk) {
  if (!host.set_resident_hotkey(mods, vk)) {
    show_notice(state, "Сочетание занято. Выберите другое.", "Shortcut unavailable. Choose another.");
    return;
  }
  const core::Hotkey old = state.settings.hotkey;
  const core::Hotkey chosen{mods, vk};
  state.settings.hotkey = chosen;
  const core::Status saved = host.save_settings(state.settings);
  if (!saved) {
    state.settings.hotkey = old;
    // When the old pair cannot be had back, the resident keeps the new one: show what it
    // really holds, and the conflict that makes with the settings.
    state.active_hotkey = host.set_resident_hotkey(old.mods, old.key) ? std::optional(old) : host.query_resident_hotkey();
    state.hotkey_conflict = state.active_hotkey != old;
    state.status.show(saved.error());
    return;
  }
  state.hotkey_conflict = false;
  state.active_hotkey = chosen;
  show_notice(state, "Сочетание сохранено", "Shortcut saved");
}

}  // namespace nesk::studio::shortcut
