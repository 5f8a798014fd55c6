#include "support/outside_junk.h"

#include <cstdint>

#include "support/message_pump.h"

namespace nesk::testing {

std::optional<DWORD> send_junk_from_outside(const std::wstring& exe, HWND window, const std::vector<UINT>& messages,
                                            std::chrono::milliseconds limit) {
  std::wstring command = L"\"" + exe + L"\" " + std::to_wstring(reinterpret_cast<std::uintptr_t>(window));
  for (const UINT message : messages) command += L" " + std::to_wstring(message);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return std::nullopt;
  }
  CloseHandle(process.hThread);
  std::optional<DWORD> code;
  if (pump_until([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, limit)) {
    DWORD exit = 0;
    if (GetExitCodeProcess(process.hProcess, &exit)) code = exit;
  } else {
    TerminateProcess(process.hProcess, 9);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace nesk::testing
