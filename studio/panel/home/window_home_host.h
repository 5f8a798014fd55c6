#pragma once

#include <windows.h>

#include <cstdint>

#include "studio/panel/home/home_host.h"

namespace nesk::studio::panel {

// The studio's closing protocol, which lives with its start-up: close_window and
// notify_resident of the window (studio/main/closing.h).
struct WindowClosing {
  void (*close_window)(HWND window) = nullptr;
  bool (*notify_resident)(std::uint32_t message, HWND window) = nullptr;
};

// The home page's actions on the real system for the panel window: the shell with the window
// as owner, the file system, the resident's window, and the panel's status line.
class WindowHomeHost : public HomeHost {
 public:
  WindowHomeHost(HWND window, WindowClosing closing, ui::StatusLine& status);

  PathKind path_kind(const std::filesystem::path& path) override;
  core::Status create_folders(const std::filesystem::path& folder) override;
  bool shell_open(const std::filesystem::path& target) override;
  bool resident_running() override;
  bool post_to_resident(std::uint32_t message) override;
  bool notify_resident(std::uint32_t message) override;
  void close_window() override;
  ui::StatusLine& status() override { return status_; }

 private:
  HWND window_;
  WindowClosing closing_;
  ui::StatusLine& status_;
};

// What the file system says a path names (attributes read, links followed).
PathKind system_path_kind(const std::filesystem::path& path);

}  // namespace nesk::studio::panel
