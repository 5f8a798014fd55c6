// The resident's cost at rest after a while (CPU time, private bytes, handles), and the time from
// a Print Screen press to the capture window, beside starting nesk-studio.exe --capture directly.

#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/protocol.h"
#include "timing.h"

namespace {

using namespace std::chrono_literals;

// The capture window's title; to_capture_window finds the window by this exact string, so it has
// to match the title the studio gives its capture window.
const wchar_t* const kCaptureTitle = L"tavrin.nesk \u2022 capture";

// Gives null both when no top-level window has the title and when one exists but is still hidden,
// so a window that is created but not yet shown does not stop the clock.
HWND visible_window(const wchar_t* title) {
  HWND window = FindWindowW(nullptr, title);
  return window && IsWindowVisible(window) ? window : nullptr;
}

// Seconds until the capture window shows; closes it and waits for it to go. -1 on failure.
template <class Trigger>
double to_capture_window(Trigger&& trigger) {
  // The clock starts before the trigger, so the time includes sending the key press or creating
  // the process.
  const auto start = std::chrono::steady_clock::now();
  trigger();
  HWND window = nullptr;
  while (!(window = visible_window(kCaptureTitle))) {
    // After 30 s of polling, gives up and returns -1. Each poll sleeps 1 ms, so a time is only as
    // fine as that sleep allows.
    if (std::chrono::steady_clock::now() - start > 30s) return -1;
    std::this_thread::sleep_for(1ms);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The close is posted rather than sent, so this process does not block on the window. The loop
  // that follows waits until no window has the title, hidden or not, so the next round cannot find
  // this one.
  PostMessageW(window, WM_CLOSE, 0, 0);
  while (FindWindowW(nullptr, kCaptureTitle)) std::this_thread::sleep_for(5ms);
  std::this_thread::sleep_for(300ms);  // the studio process ends and the resident hears of it
  return seconds;
}

// The command line puts the quoted program path first, then the arguments, and the working
// directory is the program's folder. If CreateProcessW fails, the returned handles stay null.
PROCESS_INFORMATION start(const std::filesystem::path& exe, const wchar_t* arguments) {
  std::wstring command = L"\"" + exe.wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, exe.parent_path().c_str(), &startup,
                 &process);
  return process;
}

double cpu_seconds(HANDLE process) {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(process, &created, &ended, &kernel, &user);
  // FILETIME holds 100-nanosecond ticks split into two 32-bit halves. Kernel plus user ticks
  // divided by 1e7 gives seconds, so 25,000,000 ticks is 2.5 s.
  const auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path folder = std::filesystem::path(temp) / L"nesk-resident-bench";
  // The folder is emptied first because copy_file without overwrite options throws when the target
  // already exists.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(NESK_DIST L"\\nesk.exe", folder / L"nesk.exe");
  std::filesystem::copy_file(NESK_DIST L"\\nesk-studio.exe", folder / L"nesk-studio.exe");
  CloseHandle(CreateFileW((folder / L"portable.flag").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

  const PROCESS_INFORMATION resident = start(folder / L"nesk.exe", L"--background");
  HWND window = nullptr;
  // Polls for the resident's window by its class, up to 1000 times 10 ms, about 10 s.
  for (int i = 0; i < 1000 && !window; ++i, std::this_thread::sleep_for(10ms)) {
    window = FindWindowW(nesk::core::RESIDENT_CLASS, nullptr);
  }
  DWORD_PTR hotkey = 0;
  // Asks again while the answer is still 0, up to 500 times. A hung resident or no reply within
  // 900 ms leaves it at 0.
  for (int i = 0; i < 500 && hotkey == 0; ++i, std::this_thread::sleep_for(10ms)) {
    SendMessageTimeoutW(window, nesk::core::MSG_QUERY_HOTKEY, 0, 0, SMTO_ABORTIFHUNG, 900, &hotkey);
  }
  // 0x2C is VK_SNAPSHOT, the Print Screen key code that the hotkey runs below send.
  if (!window || hotkey != 0x2C) {
    std::printf("resident_bench: the resident did not start with Print Screen\n");
    TerminateProcess(resident.hProcess, 9);
    return 1;
  }
  // CPU time is read once start-up is over and again after 20 s of idling, so the difference is
  // the cost at rest.
  const double cpu_started = cpu_seconds(resident.hProcess);
  std::this_thread::sleep_for(20s);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  // The extended struct is passed through the base type's pointer, and cb tells the call its
  // larger size so that PrivateUsage is filled.
  GetProcessMemoryInfo(resident.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
  DWORD handles = 0;
  GetProcessHandleCount(resident.hProcess, &handles);
  // Wine may report 0 for private bytes and handle counts of another process: the working set is
  // printed beside them.
  std::printf("resident at rest: %.3f s CPU after start-up, +%.4f s over 20 s idle, %.1f MB private, %.1f MB working set, "
              "%lu handles\n",
              cpu_started, cpu_seconds(resident.hProcess) - cpu_started, memory.PrivateUsage / 1048576.0,
              memory.WorkingSetSize / 1048576.0, handles);

  std::vector<double> hotkey_runs, direct_runs;
  // Each round times a hotkey capture, then a direct start, so slow drift in the machine affects
  // both series alike.
  for (int round = 0; round < 5; ++round) {
    hotkey_runs.push_back(to_capture_window([] {
      INPUT keys[2]{};
      keys[0].type = keys[1].type = INPUT_KEYBOARD;
      keys[0].ki.wVk = keys[1].ki.wVk = VK_SNAPSHOT;
      keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
      SendInput(2, keys, sizeof(INPUT));
    }));
    // The handles are closed at once, since to_capture_window waits for the window, not for the
    // process.
    direct_runs.push_back(to_capture_window([&] {
      const PROCESS_INFORMATION studio = start(folder / L"nesk-studio.exe", L"--capture");
      CloseHandle(studio.hThread);
      CloseHandle(studio.hProcess);
    }));
  }
  std::printf("Print Screen to capture window: median %.0f ms; nesk-studio.exe --capture alone: median %.0f ms\n",
              nesk::bench::median(hotkey_runs) * 1000, nesk::bench::median(direct_runs) * 1000);
  GetProcessHandleCount(resident.hProcess, &handles);
  std::printf("resident after 5 captures: %lu handles\n", handles);

  PostMessageW(window, nesk::core::MSG_QUIT, 0, 0);
  // The resident gets 15 s to quit on its own and is killed after that, so that its files can be
  // removed.
  if (WaitForSingleObject(resident.hProcess, 15000) != WAIT_OBJECT_0) TerminateProcess(resident.hProcess, 9);
  CloseHandle(resident.hProcess);
  CloseHandle(resident.hThread);
  // The error_code overload makes a failed cleanup return quietly instead of throwing.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
