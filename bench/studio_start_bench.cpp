// From starting nesk-studio.exe to its window showing its first frame (the studio draws the
// first frame before it shows the window), for the panel and for "--capture", beside a bare
// Direct2D window started the same way, in interleaved rounds; and the whole-desktop grab on
// its own, in this process, for the capture's share.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "studio/capture/desktop_capture.h"
#include "timing.h"

namespace {

using namespace std::chrono_literals;

// Seconds from process start until a visible window with the title exists; -1 on failure.
double start_to_window(const std::wstring& exe, const std::wstring& arguments, const wchar_t* title) {
  std::wstring command = L"\"" + exe + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::wstring folder = std::filesystem::path(exe).parent_path().wstring();
  const auto start = std::chrono::steady_clock::now();
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process)) {
    return -1;
  }
  double seconds = -1;
  HWND window = nullptr;
  while (std::chrono::steady_clock::now() - start < 30s) {
    window = FindWindowW(nullptr, title);
    if (window != nullptr && IsWindowVisible(window)) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(1ms);
  }
  if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 9);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return seconds;
}

}  // namespace

int main() {
  constexpr int kRounds = 7;
  // A portable copy, so the studio's data stays here.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"nesk_start_bench";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(NESK_STUDIO_EXE, folder / L"nesk-studio.exe", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(NESK_BARE_EXE, folder / L"bare_window.exe", std::filesystem::copy_options::overwrite_existing);
  { FILE* flag = _wfopen((folder / L"portable.flag").c_str(), L"wb"); if (flag) fclose(flag); }
  const std::wstring studio = (folder / L"nesk-studio.exe").wstring();
  const std::wstring bare = (folder / L"bare_window.exe").wstring();

  std::vector<double> bare_s, panel_s, capture_s, grab_s;
  (void)start_to_window(bare, L"", L"nesk bare window");  // warms the loader and the server
  for (int round = 0; round < kRounds; ++round) {
    bare_s.push_back(start_to_window(bare, L"", L"nesk bare window"));
    panel_s.push_back(start_to_window(studio, L"--panel", L"tavrin.nesk \u2022 panel"));
    capture_s.push_back(start_to_window(studio, L"--capture", L"tavrin.nesk \u2022 capture"));
    const auto start = std::chrono::steady_clock::now();
    (void)nesk::studio::capture_desktop(false);
    grab_s.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const double b = nesk::bench::median(bare_s), p = nesk::bench::median(panel_s), c = nesk::bench::median(capture_s),
               g = nesk::bench::median(grab_s);
  std::printf("studio_start_bench: %d interleaved rounds, medians\n", kRounds);
  std::printf("studio_start_bench: bare Direct2D window %.1f ms\n", b * 1e3);
  std::printf("studio_start_bench: panel                %.1f ms (%.2f x the bare window)\n", p * 1e3, p / b);
  std::printf("studio_start_bench: capture              %.1f ms (grab %.1f ms + %.2f x the bare window)\n", c * 1e3, g * 1e3,
              (c - g) / b);
  std::filesystem::remove_all(folder);
  return 0;
}
