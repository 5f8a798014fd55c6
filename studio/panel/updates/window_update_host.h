#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/settings.h"
#include "studio/panel/updates/panel_updates.h"
#include "studio/panel/updates/update_host.h"
#include "ui/view/background_pool.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/task.h"
#include "update/update_endpoint.h"

namespace nesk::studio::panel {

// The update logic's effects on the real system: the check and the download as background jobs
// whose results come back as UI-thread tasks, the resident's window, the installer start and
// the panel window. Owned by PanelUpdates, which the panel owns.
class WindowUpdateHost final : public UpdateHost {
 public:
  // Runs the given step on the panel's update logic while the panel exists (it holds the panel
  // by a weak reference); does nothing once the panel is gone.
  using Apply = std::function<void(PanelUpdates&)>;
  using Reach = std::function<void(const Apply&)>;

  struct Services {
    ui::BackgroundPool* background = nullptr;
    ui::ForegroundExecutor* foreground = nullptr;
    HWND window = nullptr;                      // the panel window: results apply only while it exists
    std::function<void()> close;                // the studio's closing protocol for that window
    std::function<void()> redraw;               // notifies the panel view
    update::UpdateEndpoint endpoint;            // shipped_endpoint() outside tests
    std::filesystem::path updates_folder;       // updates_dir() outside tests
  };

  explicit WindowUpdateHost(Services services);

  // Where job results go and the panel's own settings, whose language picks the texts; set once
  // the panel sits where it stays (its view exists), before the UI thread next drains its
  // queue. Results arriving without it are dropped; texts before it are English.
  void attach(Reach reach, const core::Settings& settings) {
    *reach_ = std::move(reach);
    settings_ = &settings;
  }

  void start_check(bool manual) override;
  void start_download(const update::Release& release) override;
  core::Result<std::filesystem::path> executable_path() override;
  HWND find_resident() override;
  std::uint32_t window_process(HWND window) override;
  std::uint32_t own_process_id() override;
  bool request_update_hold(HWND resident) override;
  void post(HWND window, std::uint32_t message, std::uintptr_t wparam) override;
  core::Status launch_installer(const update::Release& release, const std::filesystem::path& updates_folder,
                                const std::filesystem::path& application_folder, std::uint32_t resident_pid) override;
  void close_window() override;
  void redraw() override;
  std::string tr(std::string_view russian, std::string_view english) override;

 private:
  Services services_;
  const core::Settings* settings_ = nullptr;
  // Results hold it weakly, and the two jobs' returns end with the host: with the panel goes
  // every result still outstanding.
  std::shared_ptr<Reach> reach_ = std::make_shared<Reach>();
  ui::Task check_;
  ui::Task download_;
};

}  // namespace nesk::studio::panel
