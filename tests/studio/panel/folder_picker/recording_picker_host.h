/*
 * Stands in for the panel's side of the picker in tests. It keeps the picker, settings and status
 * line, and builds path fields from fake text, clipboard and clock services. Every effect is
 * recorded as a count or a list: focus, saved settings, switches to the files section and redraws.
 * Folder checks answer from the `folders` set by exact native string, and the default lister
 * returns an empty listing. A test can replace any job through edit_jobs, as the listing tests do,
 * before opening the picker.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fake_clipboard.h"
#include "fake_clock.h"
#include "fake_text_measurer.h"
#include "studio/panel/folder_picker/folder_picker.h"
#include "ui/view/view_registry.h"

namespace nesk::studio::panel {

// The panel's slice as the picker sees it, with its effects recorded. Folders that exist are a
// set the test fills; nothing is read from disk unless a test gives its own lister.
class RecordingPickerHost final : public PickerHost {
 public:
  RecordingPickerHost() {
    settings_.language = core::Language::En;
    // Exact match on the native string, so a test must write each folder in the same form the
    // picker asks with.
    jobs_.is_folder = [this](const std::filesystem::path& folder) { return folders.contains(folder.native()); };
    jobs_.list = [](const std::filesystem::path&) { return Listing(std::vector<std::filesystem::path>{}); };
  }

  std::optional<FolderPicker>& folder_picker() override { return picker_; }
  core::Settings& settings() override { return settings_; }
  ui::StatusLine& status() override { return status_; }
  ui::View<ui::TextInput> new_path_field() override {
    ++fields_made;
    // Each call makes a fresh field in this host's registry and counts it, so tests can tell when
    // the picker made a new field.
    return ui::View<ui::TextInput>::make(views_, measurer_, clipboard_, clock_);
  }
  void focus_panel() override { ++focused; }
  // The settings are recorded before the failure is decided, so a failed save still shows up in
  // `saved`.
  core::Status save_settings(const core::Settings& s) override {
    saved.push_back(s);
    if (save_error) return core::Error{*save_error, {"a cause the panel never shows"}};
    return {};
  }
  void show_files_section() override {
    ++files_shown;
    // Dropping the picker here means field_text() reads empty afterwards, and the status line is
    // cleared too.
    picker_.reset();
    status_.clear();
  }
  void redraw() override { ++redraws; }
  const PickerJobs& jobs() override { return jobs_; }

  PickerJobs& edit_jobs() { return jobs_; }
  std::string field_text() const { return picker_ ? picker_->path_field->value() : std::string(); }
  // Expects an open picker, since it goes through the optional without a check.
  void type(const std::string& text) { picker_->path_field->set_value(text); }

  std::set<std::wstring> folders;
  std::optional<std::string> save_error;
  std::vector<core::Settings> saved;
  int fields_made = 0;
  int focused = 0;
  int files_shown = 0;
  int redraws = 0;

 private:
  ui::ViewRegistry views_;
  ui::testing::FakeTextMeasurer measurer_;
  ui::FakeClipboard clipboard_;
  ui::FakeClock clock_;
  std::optional<FolderPicker> picker_;
  core::Settings settings_ = core::default_settings();
  ui::StatusLine status_;
  PickerJobs jobs_;
};

}  // namespace nesk::studio::panel
