#pragma once

#include <memory>
#include <optional>

#include "core/error.h"
#include "studio/panel/updates/update_host.h"
#include "studio/panel/updates/update_state.h"
#include "update/release.h"

namespace nesk::studio::panel {

// The panel's side of updates: the check and the install hand-off, and the only writer of the
// card's state and the release it offers, which the panel keeps and draws. Effects go through the
// host; results of its background jobs come back through on_check_result and on_installer_ready.
// UI thread only.
//
//   from                          event                              to
//   Idle, Checked, Failed         start_update_check                 Checking
//   Checking, Downloading         start_update_check                 unchanged, no redraw
//   Checking                      check result                       Checked, or Failed ("Check failed · ...")
//   not busy, release known       update action                      Downloading
//   not busy, no release          update action                      Checking (manual)
//   Downloading                   download, folder, hold or start    Failed (its text)
//                                 fails
//   Downloading                   installer started                  Downloading until the window closes
class PanelUpdates {
 public:
  // The card's state and the release it offers (at first the cached release when it is newer
  // than the running version) are the caller's and outlive this object.
  PanelUpdates(std::unique_ptr<UpdateHost> host, UpdateState& update_state,
               std::optional<update::Release>& available_update);

  const UpdateState& update_state() const { return update_state_; }
  const std::optional<update::Release>& available_update() const { return available_update_; }

  // Starts a check unless one or a download is under way; a manual check always asks the host.
  void start_update_check(bool manual);
  void on_check_result(core::Result<update::Release> result);
  // The card's button: the download of the offered release, or a manual check without one.
  void on_update_action();
  // Takes the resident's hold and starts the installer; on success the resident is asked to
  // quit and the window closes.
  void on_installer_ready(core::Result<InstallerReady> ready);

 private:
  // The hand-off's outcome: a failure text, or none once the installer started.
  std::optional<std::string> hand_off(const InstallerReady& ready);

  std::unique_ptr<UpdateHost> host_;
  UpdateState& update_state_;
  std::optional<update::Release>& available_update_;
};

}  // namespace nesk::studio::panel
