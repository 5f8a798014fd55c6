// From starting nesk-studio.exe to its window showing its first frame (the studio draws the
// first frame before it shows the window), for the panel and for "--capture", beside a bare
// Direct2D window started the same way, in interleaved rounds; and the whole-desktop grab on
// its own, in this process, for the capture's share. Then the peak resident set of each, 8 s
// after start. An argument names another studio to measure in place of this build's (an
// earlier build, for a comparison in one session).

#include <windows.h>
#include <psapi.h>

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

struct Start {
  double seconds = -1;      // until a visible window with the title exists; -1 on failure
  double peak_bytes = -1;   // the process's peak resident set, when held
};

// Starts the program and waits for its window; with `hold`, keeps it open that long after the
// start and reads its peak resident set before closing it.
Start start_to_window(const std::wstring& exe, const std::wstring& arguments, const wchar_t* title,
                      std::chrono::milliseconds hold = 0ms) {
  std::wstring command = L"\"" + exe + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::wstring folder = std::filesystem::path(exe).parent_path().wstring();
  const auto start = std::chrono::steady_clock::now();
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process)) {
    return {};
  }
  Start result;
  HWND window = nullptr;
  while (std::chrono::steady_clock::now() - start < 30s) {
    window = FindWindowW(nullptr, title);
    if (window != nullptr && IsWindowVisible(window)) {
      result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(1ms);
  }
  if (hold > 0ms && result.seconds >= 0) {
    std::this_thread::sleep_until(start + hold);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
      result.peak_bytes = static_cast<double>(counters.PeakWorkingSetSize);
    }
  }
  if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 9);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  constexpr int kRounds = 7;
  // A portable copy, so the studio's data stays here.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"nesk_start_bench";
  std::filesystem::create_directories(folder);
  const std::filesystem::path studio_build = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(NESK_STUDIO_EXE);
  std::filesystem::copy_file(studio_build, folder / L"nesk-studio.exe", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(NESK_BARE_EXE, folder / L"bare_window.exe", std::filesystem::copy_options::overwrite_existing);
  { FILE* flag = _wfopen((folder / L"portable.flag").c_str(), L"wb"); if (flag) fclose(flag); }
  const std::wstring studio = (folder / L"nesk-studio.exe").wstring();
  const std::wstring bare = (folder / L"bare_window.exe").wstring();

  std::vector<double> bare_s, panel_s, capture_s, grab_s;
  const wchar_t* bare_title = L"nesk bare window";
  const wchar_t* panel_title = L"tavrin.nesk \u2022 panel";
  const wchar_t* capture_title = L"tavrin.nesk \u2022 capture";
  (void)start_to_window(bare, L"", bare_title);  // warms the loader and the server
  for (int round = 0; round < kRounds; ++round) {
    bare_s.push_back(start_to_window(bare, L"", bare_title).seconds);
    panel_s.push_back(start_to_window(studio, L"--panel", panel_title).seconds);
    capture_s.push_back(start_to_window(studio, L"--capture", capture_title).seconds);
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

  constexpr int kMemoryRounds = 3;
  constexpr auto kHold = 8s;
  std::vector<double> bare_b, panel_b, capture_b;
  for (int round = 0; round < kMemoryRounds; ++round) {
    bare_b.push_back(start_to_window(bare, L"", bare_title, kHold).peak_bytes);
    panel_b.push_back(start_to_window(studio, L"--panel", panel_title, kHold).peak_bytes);
    capture_b.push_back(start_to_window(studio, L"--capture", capture_title, kHold).peak_bytes);
  }
  const double mb = nesk::bench::median(bare_b), mp = nesk::bench::median(panel_b), mc = nesk::bench::median(capture_b);
  std::printf("studio_start_bench: peak resident set 8 s after start, medians of %d\n", kMemoryRounds);
  std::printf("studio_start_bench: bare Direct2D window %.0f MB\n", mb / 1e6);
  std::printf("studio_start_bench: panel                %.0f MB (%.2f x the bare window)\n", mp / 1e6, mp / mb);
  std::printf("studio_start_bench: capture              %.0f MB (%.2f x the bare window)\n", mc / 1e6, mc / mb);
  std::filesystem::remove_all(folder);
  return 0;
}
