/*
 * Makes the text field for the picker's typed path from the service pointers, none of which is
 * checked for null, and hands it to `watch` when that hook is set.
 */
#include "studio/panel/panel_picker_host.h"

namespace nesk::studio::panel {

ui::View<ui::TextInput> PanelPickerHost::new_path_field() {
  auto field = ui::View<ui::TextInput>::make(*services_.views, *services_.measurer, *services_.clipboard, *services_.clock);
  if (services_.watch) services_.watch(field.id());
  return field;
}

}  // namespace nesk::studio::panel
