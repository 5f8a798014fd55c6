/*
 * Connects the editor to outside changes. A change of accent colour or of window appearance
 * re-resolves the palette, but only when the settings follow that source. Losing activation
 * cancels a running gesture. Each callback goes through update, whose function returns true only
 * when it changed the palette.
 */
#include "studio/editor/view/editor_observers.h"

#include "studio/design/windows_accent/windows_accent.h"
#include "studio/editor/input/pointer_input.h"

namespace nesk::studio::editor {

EditorObservers observe_editor_surroundings(ui::Globals& globals, ui::WindowLifecycle& window, EditorUpdate update,
                                            std::uint64_t view_id, const design::WindowsLook& look) {
  // Rebuilds only when `follows` holds for the editor's settings.
  const auto rebuild_when = [&globals, update, view_id, &look](bool (*follows)(const core::Settings&)) {
    return [&globals, update, view_id, &look, follows](auto&&...) {
      update([&](Editor& e) {
        if (!follows(e.settings)) return false;
        e.palette = design::resolve_palette(e.settings, globals, view_id, look);
        return true;
      });
    };
  };
  return EditorObservers{
      globals.observe<design::WindowsAccentColour>(
          rebuild_when([](const core::Settings& s) { return s.windows_accent; })),
      window.on_appearance(rebuild_when([](const core::Settings& s) { return s.theme == core::Theme::System; })),
      window.on_activation([update](bool active) {
        // Becoming active does nothing; deactivation changes no palette, so it returns false.
        if (active) return;
        update([](Editor& e) {
          on_deactivated(e);
          return false;
        });
      }),
  };
}

}  // namespace nesk::studio::editor
