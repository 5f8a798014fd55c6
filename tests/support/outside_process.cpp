/*
 * Runs a program as its own process, waiting through pump_until so this thread keeps dispatching
 * messages, and returns its exit code or nothing.
 */
#include "support/outside_process.h"

#include "support/message_pump.h"

namespace nesk::testing {

std::optional<DWORD> run_outside(const std::wstring& exe, const std::wstring& arguments, std::chrono::milliseconds limit) {
  std::wstring command = L"\"" + exe + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command buffer, so it gets command.data() of a mutable
  // string.
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return std::nullopt;
  }
  CloseHandle(process.hThread);
  std::optional<DWORD> code;
  if (pump_until([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, limit)) {
    DWORD exit = 0;
    if (GetExitCodeProcess(process.hProcess, &exit)) code = exit;
  } else {
    // A timed-out process is ended, and code stays empty.
    TerminateProcess(process.hProcess, 9);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace nesk::testing
