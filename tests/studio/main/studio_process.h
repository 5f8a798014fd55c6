#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/document/geometry.h"
#include "support/message_pump.h"
#include "support/temp_folder.h"

// What the program tests share: a studio process of their own, the message pump that keeps the
// test's windows alive while it waits, and looks at the screen.
namespace nesk::studio {

using testing::pump_until;

void settle(std::chrono::milliseconds time);

RECT virtual_screen();

// The screen as a user sees it, opaque RGBA; also left as a PNG in the build folder for a look
// when named.
core::Bitmap screen_shot(const char* name);
// Whether the window shows on the screen within the time: what of it is on top is not one flat
// colour. A window the X server has just mapped stays black for a moment, whatever it drew.
bool wait_until_painted(HWND window, std::chrono::milliseconds limit = std::chrono::seconds(30));

// Real input through SendInput on the test display: the mouse at a screen point (flags as for
// mouse input; moves alone with 0), a click there, and one key combination `times` times, its
// modifiers down first and up last. The display's keyboard has no modifier keys, so Wine's sync
// with it never lets go of one held here (scripts/x-keyboard).
void send_mouse(DWORD flags, POINT at);
void click(POINT at);
void press(std::vector<WORD> keys, int times = 1);

// nesk-studio.exe running from a folder of its own with "portable.flag" (and the given
// settings.json, if any), so its data is the test's; ended when the test ends, whatever happened.
class PortableStudio {
 public:
  explicit PortableStudio(const std::wstring& arguments, const std::optional<std::string>& settings_json = std::nullopt);
  ~PortableStudio();
  PortableStudio(const PortableStudio&) = delete;
  PortableStudio& operator=(const PortableStudio&) = delete;

  bool started() const { return started_; }
  DWORD pid() const { return process_.dwProcessId; }
  std::filesystem::path data() const { return folder_.path() / L"data"; }
  // The exit code once it ended within the time, else none; pumps this thread's messages meanwhile.
  std::optional<DWORD> wait(std::chrono::milliseconds limit);

 private:
  testing::TempFolder folder_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

}  // namespace nesk::studio
