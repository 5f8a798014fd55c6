/*
 * Marks the studio window with the closing property before it closes. The window is closed by
 * posting WM_CLOSE, so the close runs through the message loop. notify_resident first lets the
 * resident's process take the foreground, but only for a capture request from the foreground
 * window.
 */
#include "studio/main/closing.h"

#include "core/protocol.h"
#include "core/resident_messages.h"

namespace nesk::studio {

bool mark_closing(HWND window) {
  // Any non-null handle serves as the mark.
  SetPropW(window, core::CLOSING_PROPERTY, reinterpret_cast<HANDLE>(1));
  return true;
}

void close_window(HWND window) {
  SetPropW(window, core::CLOSING_PROPERTY, reinterpret_cast<HANDLE>(1));
  PostMessageW(window, WM_CLOSE, 0, 0);
}

bool notify_resident(std::uint32_t message, HWND window) {
  if (message == core::MSG_CAPTURE && GetForegroundWindow() == window) {
    if (const HWND resident = core::find_resident(); resident != nullptr) {
      DWORD pid = 0;
      // Only the foreground process may grant this, which is why the grant sits under the
      // foreground check.
      if (GetWindowThreadProcessId(resident, &pid) != 0 && pid != 0) AllowSetForegroundWindow(pid);
    }
  }
  // When the post fails the window is left open and false is returned.
  if (!core::post_to_resident(message)) return false;
  close_window(window);
  return true;
}

}  // namespace nesk::studio
