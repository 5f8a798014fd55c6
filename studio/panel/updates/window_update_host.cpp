/*
 * Carries out the update logic's effects on the system. start_check and start_download run their
 * jobs on the background pool and hand each result to a foreground callback, which reaches
 * PanelUpdates only through the Reach stored by attach. The callbacks hold reach_ weakly and the
 * window handle by value, so a result is dropped if it arrives after the host is gone, before
 * attach, or after the window closed. The other overrides pass straight to core, update or Win32
 * calls.
 */
#include "studio/panel/updates/window_update_host.h"

#include <string>
#include <utility>

#include "core/file_system.h"
#include "core/resident_messages.h"
#include "core/text_choice.h"
#include "ui/view/task.h"
#include "update/installer.h"
#include "update/installer_launch.h"
#include "update/update_check.h"

namespace nesk::studio::panel {
namespace {

using Reach = WindowUpdateHost::Reach;

// A job's result reaches the panel only while the panel lives and its window is open.
void apply(const std::weak_ptr<Reach>& reach, HWND window, const WindowUpdateHost::Apply& step) {
  const std::shared_ptr<Reach> live = reach.lock();
  // The three gates: the host is gone (lock fails), attach has not run (the function is empty), or
  // the window was destroyed.
  if (!live || !*live || !IsWindow(window)) return;
  (*live)(step);
}

}  // namespace

WindowUpdateHost::WindowUpdateHost(Services services) : services_(std::move(services)) {}

void WindowUpdateHost::start_check(bool manual) {
  // Without both executors no job starts and no result ever comes, so the card stays in Checking.
  if (services_.background == nullptr || services_.foreground == nullptr) return;
  check_ = ui::run_in_background(
      *services_.background, *services_.foreground,
      [endpoint = services_.endpoint, folder = services_.updates_folder, manual] {
        return update::check_for_update(endpoint, folder, manual);
      },
      [reach = std::weak_ptr<Reach>(reach_), window = services_.window](core::Result<update::Release> result) {
        apply(reach, window, [&](PanelUpdates& updates) { updates.on_check_result(std::move(result)); });
      });
}

void WindowUpdateHost::start_download(const update::Release& release) {
  if (services_.background == nullptr || services_.foreground == nullptr) return;
  download_ = ui::run_in_background(
      *services_.background, *services_.foreground,
      [endpoint = services_.endpoint, folder = services_.updates_folder, release]() -> core::Result<InstallerReady> {
        const auto installer = update::ensure_installer(endpoint, release, folder);
        // The error of ensure_installer passes back unchanged. On success the result carries the
        // folder and the release that was asked for, which hand_off later gives to
        // launch_installer.
        if (!installer) return installer.error();
        return InstallerReady{folder, release};
      },
      [reach = std::weak_ptr<Reach>(reach_), window = services_.window](core::Result<InstallerReady> result) {
        apply(reach, window, [&](PanelUpdates& updates) { updates.on_installer_ready(std::move(result)); });
      });
}

core::Result<std::filesystem::path> WindowUpdateHost::executable_path() { return core::executable_path(); }

HWND WindowUpdateHost::find_resident() { return core::find_resident(); }

std::uint32_t WindowUpdateHost::window_process(HWND window) {
  DWORD pid = 0;
  // A null handle and a failed lookup both give 0, which hand_off reads as no resident, or as a
  // window that no longer belongs to the process it found.
  if (window == nullptr || GetWindowThreadProcessId(window, &pid) == 0) return 0;
  return pid;
}

std::uint32_t WindowUpdateHost::own_process_id() { return GetCurrentProcessId(); }

bool WindowUpdateHost::request_update_hold(HWND resident) { return core::request_update_hold(resident); }

void WindowUpdateHost::post(HWND window, std::uint32_t message, std::uintptr_t wparam) {
  PostMessageW(window, message, wparam, 0);
}

core::Status WindowUpdateHost::launch_installer(const update::Release& release,
                                                const std::filesystem::path& updates_folder,
                                                const std::filesystem::path& application_folder,
                                                std::uint32_t resident_pid) {
  return update::launch_installer(services_.endpoint, release, updates_folder, application_folder, resident_pid);
}

void WindowUpdateHost::close_window() {
  if (services_.close) services_.close();
}

void WindowUpdateHost::redraw() {
  if (services_.redraw) services_.redraw();
}

std::string WindowUpdateHost::tr(std::string_view russian, std::string_view english) {
  if (settings_ == nullptr) return std::string(english);
  return std::string(core::tr(*settings_, russian, english));
}

}  // namespace nesk::studio::panel
