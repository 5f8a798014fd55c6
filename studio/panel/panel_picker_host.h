/*
 * Adapts the panel to the folder picker's PickerHost. The picker reads and writes the panel's own
 * picker slot, settings and status line. Saving and focus go through the panel's host, and leaving
 * goes through set_page. Only references are held, so the panel, the jobs and the services must
 * outlive each instance.
 */
#pragma once

#include <functional>

#include "studio/panel/folder_picker/picker_host.h"
#include "studio/panel/panel.h"
#include "ui/base/clock.h"
#include "ui/text/clipboard.h"
#include "ui/text/text_measurer.h"
#include "ui/view/view_registry.h"

namespace nesk::studio::panel {

// The panel as the folder picker sees it: its picker, settings and status line, its page and
// its window's text fields.
class PanelPickerHost final : public PickerHost {
 public:
  // The four pointers must be set before new_path_field is called; either hook may be left empty.
  struct Services {
    ui::ViewRegistry* views = nullptr;
    ui::TextMeasurer* measurer = nullptr;
    ui::Clipboard* clipboard = nullptr;
    const ui::Clock* clock = nullptr;
    std::function<void(ui::ViewId)> watch;  // the window draws the new field's changes
    std::function<void()> redraw;
  };

  PanelPickerHost(Panel& panel, const PickerJobs& jobs, const Services& services)
      : panel_(panel), jobs_(jobs), services_(services) {}

  std::optional<FolderPicker>& folder_picker() override { return panel_.folder_picker; }
  core::Settings& settings() override { return panel_.settings; }
  ui::StatusLine& status() override { return panel_.status; }
  ui::View<ui::TextInput> new_path_field() override;
  void focus_panel() override { panel_.host.focus_panel(); }
  core::Status save_settings(const core::Settings& settings) override { return panel_.host.save_settings(settings); }
  // Going through set_page also resets the picker, clears the status line and cancels any
  // recording.
  void show_files_section() override { set_page(panel_, PanelPage::of(SettingsSection::Files)); }
  // Does nothing when no redraw hook was given.
  void redraw() override {
    if (services_.redraw) services_.redraw();
  }
  const PickerJobs& jobs() override { return jobs_; }

 private:
  Panel& panel_;
  const PickerJobs& jobs_;
  const Services& services_;
};

}  // namespace nesk::studio::panel
