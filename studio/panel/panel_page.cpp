/*
 * Returns 6 whenever the picker is open. A section's key is 2 plus its number, so Files (1) gives
 * 3.
 */
#include "studio/panel/panel_page.h"

namespace nesk::studio::panel {

std::uint64_t page_key(const PanelPage& page, bool folder_picker_open) {
  if (folder_picker_open) return 6;
  switch (page.kind) {
    case PanelPage::Kind::Home: return 0;
    case PanelPage::Kind::SettingsIndex: return 1;
    case PanelPage::Kind::Section: return 2 + static_cast<std::uint64_t>(page.section);
  }
  return 0;
}

}  // namespace nesk::studio::panel
