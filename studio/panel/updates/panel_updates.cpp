#include "studio/panel/updates/panel_updates.h"

#include <utility>

#include "core/protocol.h"

namespace nesk::studio::panel {

PanelUpdates::PanelUpdates(std::unique_ptr<UpdateHost> host, UpdateState& update_state,
                           std::optional<update::Release>& available_update)
    : host_(std::move(host)), update_state_(update_state), available_update_(available_update) {}

void PanelUpdates::start_update_check(bool manual) {
  if (update_state_.busy()) return;
  update_state_ = {UpdateStage::Checking, {}};
  host_->start_check(manual);
  host_->redraw();
}

void PanelUpdates::on_check_result(core::Result<update::Release> result) {
  if (!result) {
    update_state_ = UpdateState::failed(host_->tr("Не удалось проверить", "Check failed") + " · " +
                                        result.error().message);
  } else {
    // A version that cannot be compared offers nothing, like the running version.
    const core::Result<bool> newer = update::is_newer_release(result.value(), update::CURRENT_VERSION);
    available_update_.reset();
    if (newer && newer.value()) available_update_ = std::move(result).value();
    update_state_ = {UpdateStage::Checked, {}};
  }
  host_->redraw();
}

void PanelUpdates::on_update_action() {
  // A click that reaches a card drawn before the state changed starts nothing twice.
  if (update_state_.busy()) return;
  if (!available_update_) {
    start_update_check(true);
    return;
  }
  const update::Release release = *available_update_;
  update_state_ = {UpdateStage::Downloading, {}};
  host_->start_download(release);
  host_->redraw();
}

void PanelUpdates::on_installer_ready(core::Result<InstallerReady> ready) {
  std::optional<std::string> failure = ready ? hand_off(ready.value()) : ready.error().message;
  // Started: the window closes and the card reads as downloading until then.
  if (!failure) return;
  update_state_ = UpdateState::failed(std::move(*failure));
  host_->redraw();
}

std::optional<std::string> PanelUpdates::hand_off(const InstallerReady& ready) {
  const core::Result<std::filesystem::path> executable = host_->executable_path();
  if (!executable) return executable.error().message;
  const std::filesystem::path application_folder = executable.value().parent_path();
  if (application_folder.empty()) return std::string("application folder");

  // The resident is looked up once: the hold, the installer's pid and the quit all go to the
  // process that owned this window when it was found, and to nothing else.
  const HWND resident = host_->find_resident();
  const std::uint32_t resident_pid = resident != nullptr ? host_->window_process(resident) : 0;
  const auto still_owned = [&] { return host_->window_process(resident) == resident_pid; };
  const std::string refused =
      host_->tr("Завершите текущий снимок и повторите", "Finish the current capture and try again");
  if (resident_pid == 0 || !host_->request_update_hold(resident)) return refused;
  // A window that changed hands since the lookup no longer speaks for the process that granted
  // the hold, and that process is gone with its hold.
  if (!still_owned()) return refused;

  const core::Status started =
      host_->launch_installer(ready.release, ready.updates_folder, application_folder, resident_pid);
  if (!started) {
    if (still_owned()) host_->post(resident, core::MSG_END_UPDATE_HOLD, host_->own_process_id());
    return started.error().message;
  }
  if (still_owned()) host_->post(resident, core::MSG_QUIT, 0);
  host_->close_window();
  return std::nullopt;
}

}  // namespace nesk::studio::panel
