/*
 * Runs the program in one of three roles chosen from the command line. A --quit start posts
 * MSG_QUIT to a running resident. A start that finds the instance mutex held forwards its request.
 * The first instance creates the hidden window, tray icon, update timer and hotkey, then runs the
 * message loop until the window is destroyed.
 */
#include "tray/run_resident.h"

#include <chrono>

#include "core/protocol.h"
#include "core/resident_messages.h"
#include "core/settings_file.h"
#include "tray/arguments.h"
#include "tray/hotkey.h"
#include "tray/resident_window.h"
#include "tray/studio_process.h"
#include "tray/tray_icon.h"

namespace nesk::tray {
namespace {

void forward(std::uint32_t request) {
  // Retries for up to FORWARD_DEADLINE_MS with FORWARD_RETRY_DELAY_MS pauses, since the first
  // instance may still be creating its window: 1000 and 15 give roughly 67 tries.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FORWARD_DEADLINE_MS);
  for (;;) {
    if (HWND resident = core::find_resident()) {
      DWORD pid = 0;
      if (GetWindowThreadProcessId(resident, &pid) != 0) {
        // Lets the resident pass the foreground on to a studio window, which this starting process
        // may grant.
        AllowSetForegroundWindow(pid);
        if (PostMessageW(resident, request, 0, 0)) return;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) return;
    Sleep(FORWARD_RETRY_DELAY_MS);
  }
}

}  // namespace

int run_resident(const ResidentOptions& options) {
  const StartRequest start = parse_arguments(process_arguments());
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  if (start.quit) {
    core::post_to_resident(core::MSG_QUIT);
    return 0;
  }
  HANDLE mutex = CreateMutexW(nullptr, FALSE, core::INSTANCE_MUTEX);
  // ERROR_ALREADY_EXISTS means another instance owns the mutex; a background start then just ends.
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    if (!start.background) forward(start.request);
    CloseHandle(mutex);
    return 0;
  }
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = &resident_wnd_proc;
  window_class.hInstance = instance;
  window_class.lpszClassName = core::RESIDENT_CLASS;
  RegisterClassW(&window_class);
  ResidentState state;
  state.options = &options;
  // Registered before the window exists so resident_wnd_proc can match it from the first message.
  state.taskbar_created_msg = RegisterWindowMessageW(L"TaskbarCreated");
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, core::RESIDENT_CLASS, core::RESIDENT_TITLE, WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, instance, &state);
  if (!window) {
    if (mutex) CloseHandle(mutex);
    return 0;
  }
  refresh_tray_icon(window, state);
  SetTimer(window, UPDATE_TIMER_ID, FIRST_UPDATE_CHECK_DELAY, nullptr);
  const core::Settings settings = core::load_settings();
  state.wanted_hotkey = WantedHotkey{settings.hotkey.mods, settings.hotkey.key};
  register_startup_hotkey(window, state);
  // Posted rather than handled directly, so it is served once the loop runs, like a forwarded
  // request.
  if (!start.background) PostMessageW(window, start.request, 0, 0);
  MSG message;
  // Ends on the WM_QUIT posted by WM_DESTROY, or on a GetMessageW error (-1).
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (mutex) CloseHandle(mutex);
  release_slots(state);
  if (state.update_thread) CloseHandle(state.update_thread);
  return 0;
}

}  // namespace nesk::tray
