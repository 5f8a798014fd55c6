/*
 * Talks to the resident process through its window, which is found by class name on each call.
 * Posted messages such as announce_window and post_to_resident do not wait for the resident.
 * send_to uses SendMessageTimeoutW with SMTO_ABORTIFHUNG, so a slow or hung resident yields an
 * absent reply instead of blocking the caller. Replies are plain numbers: 1 means granted, and a
 * hotkey comes packed into a single value.
 */
#include "core/resident_messages.h"

#include <shellapi.h>

#include "core/protocol.h"

namespace nesk::core {
namespace {

// A reply of the resident's window, or absent when there is none, it refuses to answer in time
// or is hung.
std::optional<std::uintptr_t> send_to(HWND resident, std::uint32_t msg, WPARAM wparam, LPARAM lparam) {
  if (resident == nullptr) return std::nullopt;
  DWORD_PTR reply = 0;
  // A zero return means a timeout or failure, and in that case reply is not used.
  if (!SendMessageTimeoutW(resident, msg, wparam, lparam, SMTO_ABORTIFHUNG, RESIDENT_SEND_TIMEOUT, &reply)) {
    return std::nullopt;
  }
  return reply;
}

std::optional<std::uintptr_t> send_to_resident(std::uint32_t msg, WPARAM wparam, LPARAM lparam) {
  return send_to(find_resident(), msg, wparam, lparam);
}

}  // namespace

HWND find_resident() { return FindWindowW(RESIDENT_CLASS, nullptr); }

bool post_to_resident(std::uint32_t msg) {
  HWND resident = find_resident();
  return resident != nullptr && PostMessageW(resident, msg, 0, 0);
}

void announce_window(HWND window, bool is_panel) {
  HWND resident = find_resident();
  if (resident == nullptr) return;
  const std::uint32_t msg = is_panel ? MSG_PANEL_OPENED : MSG_CAPTURE_OPENED;
  // The window handle travels in wParam and this process's id in lParam.
  PostMessageW(resident, msg, reinterpret_cast<WPARAM>(window), static_cast<LPARAM>(GetCurrentProcessId()));
}

std::optional<RECT> tray_icon_rect() {
  HWND resident = find_resident();
  if (resident == nullptr) return std::nullopt;
  NOTIFYICONIDENTIFIER id{};
  id.cbSize = sizeof id;
  id.hWnd = resident;
  id.uID = TRAY_ICON_UID;
  RECT rect{};
  if (FAILED(Shell_NotifyIconGetRect(&id, &rect))) return std::nullopt;
  // An empty or inverted rectangle counts as no icon.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return std::nullopt;
  return rect;
}

std::optional<Hotkey> hotkey_from_reply(std::uintptr_t reply) {
  if (reply == 0) return std::nullopt;
  // Example: a reply of 0x0002002C gives mods 2 (Ctrl) and key 0x2C. Since 0 means none, a hotkey
  // with mods 0 and key 0 cannot be carried.
  return Hotkey{static_cast<std::uint32_t>(reply >> 16), static_cast<std::uint32_t>(reply & 0xFFFF)};
}

std::optional<Hotkey> query_resident_hotkey() {
  const std::optional<std::uintptr_t> reply = send_to_resident(MSG_QUERY_HOTKEY, 0, 0);
  return reply ? hotkey_from_reply(*reply) : std::nullopt;
}

bool set_resident_hotkey(std::uint32_t mods, std::uint32_t key) {
  // Comparing the optional with 1u makes an absent reply false as well as any other number.
  return send_to_resident(MSG_SET_HOTKEY, mods, static_cast<LPARAM>(key)) == 1u;
}

bool request_update_hold(HWND resident) {
  // The handle passed in is used as it is, with no new lookup.
  return send_to(resident, MSG_BEGIN_UPDATE_HOLD, GetCurrentProcessId(), 0) == 1u;
}

}  // namespace nesk::core
