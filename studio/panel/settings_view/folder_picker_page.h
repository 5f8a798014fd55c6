#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/settings.h"
#include "studio/design/palette.h"
#include "studio/panel/folder_picker/folder_picker.h"
#include "ui/element/element.h"
#include "ui/view/render_context.h"

namespace nesk::studio::panel {

// What the page's controls do; each reaches the panel through a weak reference.
struct FolderPickerActions {
  std::function<void(std::filesystem::path)> navigate;  // navigate_folder
  std::function<void()> cancel;                          // go_back
  std::function<void()> use_folder;                      // use_picked_folder
};

// The settings pages' frame the page is built in: the page column that starts with its header
// row (back, the title, dismiss), and an empty settings card for the path row.
struct PickerPageFrame {
  ui::Element column;
  ui::Element path_group;
};

// The page's title, for its header.
std::string folder_picker_title(const core::Settings& settings);

// The drive letters in use (bit 0 is A), asked of Windows.
std::uint32_t logical_drives();

// Rows of the subfolder list, each a 36 px button and the list's 2 px gap.
inline constexpr float kFolderRowHeight = 38;

// The folder picker page: the drive buttons of `drives`, the parent button, the path field and
// the go button, the subfolders (only the rows in view are built, so 20,000 cost what a
// screenful does) with the loading or empty message under them, then Cancel and Use this folder.
ui::Element render_folder_picker(ui::RenderContext& cx, const design::Palette& palette, const core::Settings& settings,
                                 const FolderPicker& picker, std::uint32_t drives, const FolderPickerActions& actions,
                                 PickerPageFrame frame);

}  // namespace nesk::studio::panel
