#pragma once

#include <filesystem>

#include "core/settings.h"
#include "studio/panel/home/home_host.h"

// What the home page's buttons do. Each runs on the UI thread and reports through the host's
// status line; the caller draws the panel again afterwards.
namespace nesk::studio::panel {

// A recent screenshot in its viewer. Only pictures are opened (see may_open_picture); anything
// else, or a refusal of the shell, shows "Could not open". A success clears the status line.
void open_recent(const std::filesystem::path& path, const core::Settings& settings, HomeHost& host);

// The save folder in the file manager, created first with its parents. It must be named
// absolutely and be a folder once made; a success clears the status line.
void open_save_folder(const core::Settings& settings, HomeHost& host);

// Asks the resident for a capture, which closes the panel. Without a resident the panel stays
// and says so.
void start_capture(const core::Settings& settings, HomeHost& host);

// Asks the resident to quit, then closes the panel. With no resident there is nothing left to
// quit but the panel, which closes; a resident that could not be told keeps the panel open
// with the failure, so that the user does not believe it gone.
void quit_all(const core::Settings& settings, HomeHost& host);

}  // namespace nesk::studio::panel
