/*
 * Builds outside_messages.exe's argument line and runs it through run_outside.
 */
#include "support/outside_junk.h"

#include <cstdint>

#include "support/outside_process.h"

namespace nesk::testing {

std::optional<DWORD> send_junk_from_outside(const std::wstring& exe, HWND window, const std::vector<UINT>& messages,
                                            std::chrono::milliseconds limit) {
  // Decimal handle, then each message after a space: handle 26 with messages 15 and 20 gives "26
  // 15 20".
  std::wstring arguments = std::to_wstring(reinterpret_cast<std::uintptr_t>(window));
  for (const UINT message : messages) arguments += L" " + std::to_wstring(message);
  return run_outside(exe, arguments, limit);
}

}  // namespace nesk::testing
