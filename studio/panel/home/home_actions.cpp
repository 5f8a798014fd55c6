/*
 * Carries out the panel's home actions through a HomeHost: opening a recent picture or the save
 * folder with the shell, asking the resident to capture, and quitting. Every failure lands on the
 * status line, and a successful shell open clears it.
 */
#include "studio/panel/home/home_actions.h"

#include <windows.h>

#include <string>

#include "core/protocol.h"
#include "core/text_choice.h"

namespace nesk::studio::panel {
namespace {

std::string could_not_open(const core::Settings& settings) {
  return std::string(core::tr(settings, "Не удалось открыть", "Could not open"));
}

std::string resident_unreachable(const core::Settings& settings) {
  return std::string(core::tr(settings, "Не удалось связаться с tavrin.nesk", "Could not reach tavrin.nesk"));
}

void open_with_shell(const std::filesystem::path& target, const core::Settings& settings, HomeHost& host) {
  if (host.shell_open(target)) {
    host.status().clear();
  } else {
    host.status().show(could_not_open(settings));
  }
}

}  // namespace

void open_recent(const std::filesystem::path& path, const core::Settings& settings, HomeHost& host) {
  if (!may_open_picture(path, host.path_kind(path))) {
    host.status().show(could_not_open(settings));
    return;
  }
  open_with_shell(path, settings, host);
}

void open_save_folder(const core::Settings& settings, HomeHost& host) {
  const std::filesystem::path& folder = settings.folder;
  if (!folder_name_usable(folder)) {
    host.status().show(could_not_open(settings));
    return;
  }
  // The folder is created before its kind is checked, so a save folder that does not exist yet can
  // still be opened.
  if (const core::Status made = host.create_folders(folder); !made) {
    host.status().show(made.error());
    return;
  }
  // A file of that name would be started rather than shown.
  if (host.path_kind(folder) != PathKind::Directory) {
    host.status().show(core::os_error(ERROR_DIRECTORY));
    return;
  }
  open_with_shell(folder, settings, host);
}

void start_capture(const core::Settings& settings, HomeHost& host) {
  // Only the request is sent; on success the status stays as it was.
  if (!host.notify_resident(core::MSG_CAPTURE)) host.status().show(resident_unreachable(settings));
}

void quit_all(const core::Settings& settings, HomeHost& host) {
  // The window closes when the quit was posted or when no resident is running to receive it. Only
  // a running resident that cannot be reached keeps the window open, with the message.
  if (host.post_to_resident(core::MSG_QUIT) || !host.resident_running()) {
    host.close_window();
    return;
  }
  host.status().show(resident_unreachable(settings));
}

}  // namespace nesk::studio::panel
