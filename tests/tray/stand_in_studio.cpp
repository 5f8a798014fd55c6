// Stands in for nesk-studio.exe beside a resident under test: logs its pid and command line,
// opens one window and announces it. Files beside it change its behaviour.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_system.h"
#include "core/protocol.h"
#include "core/resident_messages.h"
#include "core/unicode.h"

namespace {

bool ignore_close = false;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) {
    if (ignore_close) return 0;
    SetPropW(window, nesk::core::CLOSING_PROPERTY, reinterpret_cast<HANDLE>(1));
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const std::filesystem::path folder = nesk::core::executable_folder();
  const std::wstring line = GetCommandLineW();
  std::ofstream(folder / L"studio-log.txt", std::ios::app | std::ios::binary)
      << GetCurrentProcessId() << ' ' << nesk::core::utf8_lossy(line) << '\n';
  ignore_close = std::filesystem::exists(folder / L"ignore-close.flag");
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = &procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = L"nesk.stand-in.studio";
  RegisterClassW(&window_class);
  const std::wstring title = L"stand-in studio " + std::to_wstring(GetCurrentProcessId());
  HWND window = CreateWindowExW(0, window_class.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                200, 100, nullptr, nullptr, instance, nullptr);
  const bool capture = line.find(L" --capture") != std::wstring::npos;
  // A window of another process, announced under this pid, must be ignored by the resident.
  HWND announced = std::filesystem::exists(folder / L"announce-foreign.flag") ? GetDesktopWindow() : window;
  nesk::core::announce_window(announced, !capture);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
