/*
 * Drives the save-folder picker through a PickerHost. open_folder_picker installs a fresh
 * FolderPicker and calls navigate_folder, which numbers the request and spawns listing_task. That
 * task reads the folder on the background pool and resumes on the UI thread, where
 * on_folder_listing applies the result only while it is still the latest. use_picked_folder
 * validates the typed path and saves it.
 */
#include "studio/panel/folder_picker/folder_picker.h"

#include <utility>

#include "core/text_choice.h"
#include "core/unicode.h"
#include "ui/view/task.h"

namespace nesk::studio::panel {

void open_folder_picker(PickerHost& host) {
  const PickerJobs& jobs = host.jobs();
  std::filesystem::path start = start_folder(host.settings().folder, jobs.is_folder);
  ui::View<ui::TextInput> field = host.new_path_field();
  field->set_placeholder(std::string(core::tr(host.settings(), "Путь к папке", "Folder path")));
  // A picker that was open goes with its field, so its late listings find a stranger.
  host.folder_picker() = FolderPicker{start, {}, std::move(field), 0, false};
  host.focus_panel();
  navigate_folder(host, std::move(start));
}

void navigate_folder(PickerHost& host, std::filesystem::path folder) {
  std::optional<FolderPicker>& picker = host.folder_picker();
  if (!picker) return;
  picker->loading = true;
  // The number is set before the read starts, so every listing carries the navigation it answers,
  // and an earlier one that finishes later is dropped.
  const std::uint64_t request = ++picker->request;
  const PickerJobs& jobs = host.jobs();
  // Without a pool or a UI executor, no read starts and the picker stays loading.
  if (jobs.pool != nullptr && jobs.ui != nullptr) {
    spawn_detached(*jobs.ui,
                   listing_task(*jobs.pool, jobs.list, request, picker->path_field.id(), std::move(folder), jobs.panel));
  }
  host.redraw();
}

ui::UiTask listing_task(ui::BackgroundPool& pool, ListFolder list, std::uint64_t request, ui::ViewId field,
                        std::filesystem::path folder, PanelReach panel) {
  // The job and its awaiter are named: GCC 12 destroys temporaries of a co_await expression
  // twice, which only shows once they own memory.
  auto read = [list, folder] { return list(folder); };
  auto reading = ui::in_background(pool, std::move(read));
  Listing listing = co_await reading;
  if (panel) {
    (void)panel([&](PickerHost& host) { on_folder_listing(host, request, field, folder, std::move(listing)); });
  }
}

void on_folder_listing(PickerHost& host, std::uint64_t request, ui::ViewId field, const std::filesystem::path& folder,
                       Listing listing) {
  std::optional<FolderPicker>& picker = host.folder_picker();
  // The number alone is not enough: a picker opened afresh counts from 0 again.
  if (!picker || picker->request != request || picker->path_field.id() != field) return;
  picker->loading = false;
  // On failure, path and entries keep the last listing applied; only the status changes.
  if (!listing) {
    host.status().show(listing.error());
  } else {
    picker->path = folder;
    picker->entries = std::move(listing).value();
    picker->path_field->set_value(core::utf8_lossy(folder.native()));
    host.status().clear();
  }
  host.redraw();
}

void use_picked_folder(PickerHost& host) {
  std::optional<FolderPicker>& picker = host.folder_picker();
  if (!picker) return;
  const std::string typed = picker->path_field->value();
  const std::filesystem::path candidate = core::path_from_utf8(typed);
  if (!is_absolute_folder_text(typed) || !host.jobs().is_folder(candidate)) {
    host.status().show(std::string(core::tr(host.settings(), "Введите полный путь к существующей папке",
                                            "Enter the full path to an existing folder")));
    host.redraw();
    return;
  }
  core::Settings changed = host.settings();
  changed.folder = candidate;
  // The save works from a copy; host.settings() is overwritten only once the write has succeeded.
  if (core::Status saved = host.save_settings(changed); !saved) {
    host.status().report(saved);
    host.redraw();
    return;
  }
  host.settings() = std::move(changed);
  host.show_files_section();
  host.redraw();
}

}  // namespace nesk::studio::panel
