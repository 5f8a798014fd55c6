#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/error.h"
#include "core/settings.h"
#include "studio/panel/folder_picker/folder_listing.h"
#include "studio/panel/folder_picker/folder_paths.h"
#include "ui/text/text_input.h"
#include "ui/view/status_line.h"
#include "ui/view/background_pool.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/view.h"

namespace nesk::studio::panel {

struct FolderPicker;
class PickerHost;

// Reads one folder (list_subfolders in the program, a script in tests); runs on a pool thread.
using ListFolder = std::function<Listing(const std::filesystem::path& folder)>;

// A weak way back to the panel: runs the body with the panel's picker host and returns true
// while the panel exists and its window is open; otherwise runs nothing and returns false.
using PanelReach = std::function<bool(const std::function<void(PickerHost&)>& body)>;

// What the picker's folder work runs on: the background pool, the UI thread's executor, the
// folder reader, the existence test that the UI thread may make, and the way back to the panel.
struct PickerJobs {
  ui::BackgroundPool* pool = nullptr;
  ui::ForegroundExecutor* ui = nullptr;
  ListFolder list = [](const std::filesystem::path& folder) { return list_subfolders(folder); };
  std::function<bool(const std::filesystem::path&)> is_folder = [](const std::filesystem::path& folder) {
    return is_existing_folder(folder);
  };
  PanelReach panel;
};

// The slice of the panel the folder picker reads and changes, and the panel's effects it
// asks for. The panel implements it; tests record.
class PickerHost {
 public:
  virtual ~PickerHost() = default;

  virtual std::optional<FolderPicker>& folder_picker() = 0;
  // The panel's own copy of the settings; the picker changes only `folder`.
  virtual core::Settings& settings() = 0;
  // The one status line under the page.
  virtual ui::StatusLine& status() = 0;

  // A new, empty path field shown by the panel's window.
  virtual ui::View<ui::TextInput> new_path_field() = 0;
  // Focuses the panel root, so that Enter and Escape reach the panel's key handlers.
  virtual void focus_panel() = 0;
  // Writes "settings.json" with these settings.
  virtual core::Status save_settings(const core::Settings& settings) = 0;
  // Shows the Files section, which closes the picker and clears the status.
  virtual void show_files_section() = 0;
  // Asks the window to draw the panel again.
  virtual void redraw() = 0;

  virtual const PickerJobs& jobs() = 0;
};

}  // namespace nesk::studio::panel
