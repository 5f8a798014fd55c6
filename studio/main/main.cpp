// nesk-studio.exe: one window per process, the capture editor or the tray panel.

#include <windows.h>
#include <shellapi.h>

#include <string_view>
#include <vector>

#include "core/settings_file.h"
#include "studio/capture/desktop_capture.h"
#include "studio/main/command_line.h"
#include "studio/main/launch.h"
#include "ui/win32/dpi.h"

namespace {

int studio_main() {
  // Before anything measures a monitor, the start-up grab included; the manifest asks for the
  // same, so the call may fail harmlessly.
  nesk::ui::win32::make_process_dpi_aware();
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring_view> arguments;
  for (int i = 0; i < count && argv != nullptr; ++i) arguments.emplace_back(argv[i]);
  const nesk::studio::StudioFlags flags = nesk::studio::parse_flags(arguments);
  if (argv != nullptr) LocalFree(argv);

  nesk::studio::LaunchState state;
  state.settings = nesk::core::load_settings();
  state.open_settings = flags.open_settings;
  state.hotkey_conflict = flags.hotkey_conflict;
  if (flags.capture) {
    const bool cursor = state.settings.cursor;
    state.capture_thread = nesk::studio::CaptureThread::start([cursor] { return nesk::studio::capture_desktop(cursor); });
  }

  auto app = nesk::ui::win32::Application::create();
  if (!app) {
    nesk::studio::show_error_box(app.error().message);
    return 1;  // the grab, if any, ends with the process
  }
  const int code =
      app.value()->run([&state](nesk::ui::win32::Application& a) { nesk::studio::launch(std::move(state), a); });
  // Jobs still running (an update download, a folder read, a window grab) hold nothing of the
  // user's: files are written through temporary names. Joining them would keep this process,
  // which the resident waits for before its next capture or panel, alive after its window.
  ExitProcess(static_cast<UINT>(code));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return studio_main(); }
