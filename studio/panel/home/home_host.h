#pragma once

#include <cstdint>
#include <filesystem>

#include "core/error.h"
#include "studio/panel/home/open_rules.h"
#include "ui/view/status_line.h"

namespace nesk::studio::panel {

// Everything the home page's actions do to the world, so that tests record it instead.
class HomeHost {
 public:
  virtual ~HomeHost() = default;

  virtual PathKind path_kind(const std::filesystem::path& path) = 0;
  // The folder and every missing folder above it; an existing folder is fine.
  virtual core::Status create_folders(const std::filesystem::path& folder) = 0;
  // The shell's "open"; false when it refused.
  virtual bool shell_open(const std::filesystem::path& target) = 0;

  virtual bool resident_running() = 0;
  // Posts to the resident; false when there is none or the post failed.
  virtual bool post_to_resident(std::uint32_t message) = 0;
  // Hands a request to the resident and closes the panel window only when it got there; false
  // when it did not (the window stays).
  virtual bool notify_resident(std::uint32_t message) = 0;
  virtual void close_window() = 0;

  // The panel's one status line.
  virtual ui::StatusLine& status() = 0;
};

}  // namespace nesk::studio::panel
