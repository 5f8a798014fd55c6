#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/error.h"
#include "update/release.h"

namespace nesk::studio::panel {

// What a finished download hands to the install step.
struct InstallerReady {
  std::filesystem::path updates_folder;
  update::Release release;
};

// Everything the panel's update logic does outside its own state: the two background jobs, the
// resident, the installer start, the window and the texts. Tests replace it with a recorder.
// UI thread only.
class UpdateHost {
 public:
  virtual ~UpdateHost() = default;

  // Runs the update check off the UI thread (force = manual); its result comes back through
  // PanelUpdates::on_check_result while the panel and its window exist.
  virtual void start_check(bool manual) = 0;
  // Makes the installer of the release ready off the UI thread; its result comes back through
  // PanelUpdates::on_installer_ready while the panel and its window exist.
  virtual void start_download(const update::Release& release) = 0;

  // The full path of the running studio executable.
  virtual core::Result<std::filesystem::path> executable_path() = 0;
  // The resident's window, or null when none runs.
  virtual HWND find_resident() = 0;
  // The process that owns the window; 0 when the window is gone.
  virtual std::uint32_t window_process(HWND window) = 0;
  virtual std::uint32_t own_process_id() = 0;
  // Asks that window for the update hold for this process (waits at most 900 ms); true only
  // when it answered 1.
  virtual bool request_update_hold(HWND resident) = 0;
  virtual void post(HWND window, std::uint32_t message, std::uintptr_t wparam) = 0;
  // Verifies the release and "pending-setup.exe" again and starts it for that resident.
  virtual core::Status launch_installer(const update::Release& release, const std::filesystem::path& updates_folder,
                                        const std::filesystem::path& application_folder,
                                        std::uint32_t resident_pid) = 0;

  virtual void close_window() = 0;
  virtual void redraw() = 0;
  // One text of a pair, in the panel's language.
  virtual std::string tr(std::string_view russian, std::string_view english) = 0;
};

}  // namespace nesk::studio::panel
