#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nesk::tray {

// What a start of the resident asks for; the request is chosen even when it will not be served.
struct StartRequest {
  std::uint32_t request = 0;  // MSG_CAPTURE, MSG_SETTINGS or MSG_PANEL
  bool quit = false;
  bool background = false;
};

// Flags count only as whole, exact arguments.
StartRequest parse_arguments(const std::vector<std::wstring>& arguments);
// The process's own arguments, argument 0 included.
std::vector<std::wstring> process_arguments();

}  // namespace nesk::tray
