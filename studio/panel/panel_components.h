#pragma once

#include <string>

namespace nesk::studio::panel {

// The state the panel holds for pieces built elsewhere. Only whether each is present matters to
// navigation; their owners replace these with their own types.

// The open save-folder picker.
struct FolderPicker {
  std::string path_text;
};

// A running shortcut recording.
struct ShortcutRecording {};

}  // namespace nesk::studio::panel
