#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "studio/panel/folder_picker/folder_listing.h"
#include "studio/panel/folder_picker/picker_host.h"
#include "ui/text/text_input.h"
#include "ui/view/ui_task.h"
#include "ui/view/view.h"

namespace nesk::studio::panel {

// The open save-folder picker, held by the panel while its page is on view.
struct FolderPicker {
  // The folder whose subfolders are shown: the start folder, then that of the last listing applied.
  std::filesystem::path path;
  // Full paths of the subfolders of `path`, in display order.
  std::vector<std::filesystem::path> entries;
  // The editable path; a listing belongs to this picker only while it is the same field.
  ui::View<ui::TextInput> path_field;
  // The latest navigation's number: only its listing may be applied.
  std::uint64_t request = 0;
  // From a navigation until the latest navigation's listing is applied.
  bool loading = false;
};

// "choose-folder": opens the picker afresh at the setting's folder (or its nearest existing
// ancestor, else "C:\") and starts reading it.
void open_folder_picker(PickerHost& host);

// The one way to move the picker: starts reading `folder` off the UI thread and shows the
// loading state; the listing comes back through listing_task. Without a picker, nothing.
void navigate_folder(PickerHost& host, std::filesystem::path folder);

// Waits on the UI thread for the read of `folder`, then hands its listing to on_folder_listing
// if the panel is still there (the reach fails once the panel or its window is gone).
ui::UiTask listing_task(ui::BackgroundPool& pool, ListFolder list, std::uint64_t request, ui::ViewId field,
                        std::filesystem::path folder, PanelReach panel);

// Applies a finished listing only while it is still wanted: a picker is open, `request` is its
// latest navigation and `field` is its path field. A listing for anything else is dropped.
void on_folder_listing(PickerHost& host, std::uint64_t request, ui::ViewId field, const std::filesystem::path& folder,
                       Listing listing);

// "use-folder": the typed path, when it is an absolute existing folder, becomes the `folder`
// setting and is saved; on success the Files section comes back, otherwise the status says why
// and the settings stay as they were.
void use_picked_folder(PickerHost& host);

}  // namespace nesk::studio::panel
