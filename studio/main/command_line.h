#pragma once

#include <span>
#include <string_view>

namespace nesk::studio {

// What the studio reads from its command line; everything else ("--panel" included) is ignored.
struct StudioFlags {
  bool capture = false;           // "--capture": grab the screen and open the capture window
  bool open_settings = false;     // "--settings": the panel opens on its settings index
  bool hotkey_conflict = false;   // "--hotkey-conflict": the panel shows the shortcut hints

  bool operator==(const StudioFlags&) const = default;
};

// A flag counts when some argument is exactly it, compared on the raw wide strings, so an
// argument that is not valid text (a program under an odd path) never stops the start.
StudioFlags parse_flags(std::span<const std::wstring_view> arguments);

}  // namespace nesk::studio
