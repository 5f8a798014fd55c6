/*
 * Builds the Capture section: the global shortcut button, the cursor toggle, notes when the
 * shortcut conflicts or is Print Screen, and the clipboard policy row with a note explaining the
 * chosen policy. Shortcut recording, applying a fixed shortcut and opening the keyboard settings
 * go through the host inside act, while plain settings go through change_setting's packed codes.
 * conflict_notice lies outside the anonymous namespace and so has external linkage.
 */
#include "core/hotkey_label.h"
#include "studio/design/buttons.h"
#include "studio/panel/panel_icons.h"
#include "studio/panel/settings_view/rows.h"
#include "studio/panel/settings_view/section_content.h"

namespace nesk::studio::panel {
namespace {

// Compared with the stored hotkey to decide whether the Print Screen hint shows, and applied by
// the hint's Print Screen button.
constexpr core::Hotkey kPrintScreen{0, 0x2C};
constexpr core::Hotkey kFallbackKey{6, 0x34};  // Ctrl+Shift+4

ui::Element shortcut_button(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  // While recording, the label becomes a prompt instead of the current shortcut, and recording is
  // also passed on to icon_button.
  const bool recording = panel.recording.has_value();
  const std::string label = recording ? std::string(tr(panel, "Нажмите клавиши…", "Press shortcut…"))
                                      : core::hotkey_label(panel.settings.hotkey.mods, panel.settings.hotkey.key);
  return design::icon_button(cx, "choose-shortcut", label, icons::PENCIL, true, recording, panel.palette)
      .bg(panel.palette.control.opacity(0.6f))
      .on_click([act](const ui::ClickEvent&, ui::EventContext&) {
        // The host turns recording on or off; the label follows panel.recording on the next
        // render.
        act([](Panel& p) { p.host.toggle_shortcut_recording(p); });
      });
}

// The buttons of the Print Screen hint: the keyboard settings, then the two fixed shortcuts.
ui::Element print_screen_hint(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  // hotkey is captured by value, so each button applies its own fixed shortcut through the host.
  const auto shortcut = [&](const char* id, const char* label, core::Hotkey hotkey) {
    return design::text_button(cx, id, label, false, panel.palette)
        .on_click([act, hotkey](const ui::ClickEvent&, ui::EventContext&) {
          act([hotkey](Panel& p) { p.host.apply_shortcut(p, hotkey); });
        });
  };
  ui::Element buttons =
      ui::div()
          .flex_row()
          .flex_wrap()
          .items_center()
          .gap(4)
          .child(design::text_button(cx, "windows-snip", std::string(tr(panel, "Клавиатура Windows", "Windows keyboard")), false,
                                     panel.palette)
                     .on_click([act](const ui::ClickEvent&, ui::EventContext&) {
                       act([](Panel& p) { p.host.open_keyboard_settings(); });
                     }))
          .child(shortcut("retry-print", "Print Screen", kPrintScreen))
          .child(shortcut("fallback-key", "Ctrl+Shift+4", kFallbackKey));
  return ui::div()
      .flex_col()
      .shrink(0)
      .gap(5)
      .child(muted_note(panel, std::string(tr(panel,
                                              "Открываются «Ножницы»? Выключите использование Print Screen для захвата в "
                                              "параметрах клавиатуры Windows.",
                                              "If Snipping Tool opens, turn off the Print Screen shortcut in Windows keyboard "
                                              "settings."))))
      .child(std::move(buttons));
}

std::string copy_explanation(const Panel& panel) {
  // Each policy gets its own sentence; a value outside the three falls through to an empty note.
  switch (panel.settings.copy) {
    case core::CopyPolicy::OnDone:
      return std::string(tr(panel, "«Готово» копирует снимок со всеми правками.", "Done copies the screenshot with your edits."));
    case core::CopyPolicy::Immediate:
      return std::string(tr(panel, "Исходный кадр сразу попадает в буфер. «Готово» обновляет его после правок.",
                            "The original is copied immediately. Done updates it after editing."));
    case core::CopyPolicy::Manual:
      return std::string(tr(panel, "Копируйте кнопкой в пилюле или сочетанием Ctrl+C.", "Use the capsule’s Copy button or Ctrl+C."));
  }
  return {};
}

}  // namespace

// The conflict notice names where capture still works: the active shortcut, else the tray icon
// (the resident has no menu).
std::string conflict_notice(const Panel& panel) {
  // active_hotkey is checked rather than the stored setting; only when none is active does the
  // notice point to the tray icon.
  const std::string where = panel.active_hotkey ? core::hotkey_label(panel.active_hotkey->mods, panel.active_hotkey->key)
                                                : std::string(tr(panel, "значок в трее", "tray icon"));
  return std::string(tr(panel, "Сочетание занято. Захват доступен через", "Shortcut in use. Capture is available via")) + " " +
         where;
}

std::vector<ui::Element> capture_section(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  std::vector<ui::Element> content;
  const core::Settings& s = panel.settings;
  content.push_back(
      settings_group(panel.palette)
          .child(settings_row(std::string(tr(panel, "Горячая клавиша", "Global shortcut")), shortcut_button(cx, panel, act)))
          .child(toggle_row(cx, panel, "capture-cursor", std::string(tr(panel, "Включать курсор в снимок", "Include the cursor")),
                            s.cursor, setting_change(ChangeKind::ToggleCursor), act)));
  // The notice gets its own id, apart from the other muted notes.
  if (panel.hotkey_conflict) content.push_back(muted_note(panel, conflict_notice(panel)).id("hotkey-conflict"));
  // The hint shows on a conflict and also whenever Print Screen is the stored key, even with no
  // conflict.
  if (panel.hotkey_conflict || s.hotkey == kPrintScreen) content.push_back(print_screen_hint(cx, panel, act));
  // Each option packs its policy's enum value, which apply casts straight back into CopyPolicy.
  const auto copy_option = [&](std::string_view ru, std::string_view en, core::CopyPolicy policy) {
    return SegmentOption{std::string(tr(panel, ru, en)), s.copy == policy,
                         setting_change(ChangeKind::Copy, static_cast<std::uint8_t>(policy))};
  };
  const std::vector<SegmentOption> copy = {copy_option("По «Готово»", "On Done", core::CopyPolicy::OnDone),
                                           copy_option("Сразу", "Immediately", core::CopyPolicy::Immediate),
                                           copy_option("Вручную", "Manual", core::CopyPolicy::Manual)};
  // The explanation note sits in the same group under the row and changes with the selected
  // policy.
  content.push_back(settings_group(panel.palette)
                        .child(settings_row(std::string(tr(panel, "Копирование", "Clipboard")),
                                            segmented_row(cx, panel, "copy-policy", copy, act)))
                        .child(muted_note(panel, copy_explanation(panel)).padding(ui::Edges{0, 0, 12, 0})));
  return content;
}

}  // namespace nesk::studio::panel
