// The resident as nesk.exe runs it, with the test seams: the local update host, an error box
// that writes to a file, and files beside it that shorten the quit deadline or refuse waiter threads.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_system.h"
#include "core/unicode.h"
#include "local_host.h"
#include "tray/run_resident.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::filesystem::path folder = nesk::core::executable_folder();
  nesk::tray::ResidentOptions options;
  if (const auto* host = nesk::update::testing::LocalHost::get()) options.endpoint = host->endpoint();
  options.show_error = [folder](HWND, const std::wstring& text) {
    std::ofstream(folder / L"error-box.txt", std::ios::app | std::ios::binary) << nesk::core::utf8_lossy(text) << "\n--\n";
    // Modal like a real box: the queue keeps being served for a while.
    const DWORD until = GetTickCount() + 1500;
    while (GetTickCount() < until) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      Sleep(10);
    }
  };
  if (std::ifstream deadline{folder / L"quit-deadline.txt"}) deadline >> options.quit_deadline_ms;
  if (std::filesystem::exists(folder / L"no-waiter.flag")) {
    options.start_waiter = [](HANDLE, std::uint32_t, HWND) { return false; };
  }
  const int code = nesk::tray::run_resident(options);
  ExitProcess(static_cast<UINT>(code));
}
