#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "update/update_endpoint.h"

// Everything the resident knows, owned by its UI thread.
namespace nesk::tray {

enum class SlotState : std::uint8_t { Running = 0, CloseRequested = 1, Empty = 2 };

struct StudioSlot {
  HWND hwnd = nullptr;
  std::uint32_t pid = 0;
  SlotState state = SlotState::Empty;
  // Our own handle to the process: a MSG_CHILD_EXITED counts only once it is signalled.
  HANDLE process = nullptr;
};

struct RegisteredHotkey {
  int id = 0;
  std::uint32_t mods = 0;
  std::uint32_t vk = 0;
};

struct WantedHotkey {
  std::uint32_t mods = 0;
  std::uint32_t vk = 0x2C;
};

// A studio process as started: our own handle to it and its id, or the system's error code.
struct StudioStart {
  HANDLE process = nullptr;
  std::uint32_t pid = 0;
  std::uint32_t error = 0;
};

// What the program hands in: where updates come from and how errors reach the user.
struct ResidentOptions {
  update::UpdateEndpoint endpoint;
  std::function<void(HWND owner, const std::wstring& text)> show_error;
  std::uint32_t quit_deadline_ms = 10000;
  // Stands in for starting a waiter thread; false means it could not start.
  std::function<bool(HANDLE process, std::uint32_t pid, HWND resident)> start_waiter;
  // Stands in for starting the studio program with its command line.
  std::function<StudioStart(const std::filesystem::path& exe, std::wstring& command)> start_studio;
};

struct ResidentState {
  std::optional<std::uint32_t> pending_request;
  std::optional<RegisteredHotkey> registered_hotkey;
  StudioSlot panel_slot;
  StudioSlot capture_slot;
  WantedHotkey wanted_hotkey;
  HICON tray_icon = nullptr;
  HANDLE update_thread = nullptr;
  std::uint32_t taskbar_created_msg = 0;
  bool capture_pending = false;
  bool quitting = false;
  bool icon_version4 = false;
  bool update_hold = false;
  bool error_box_open = false;
  bool polling_slots = false;
  const ResidentOptions* options = nullptr;
};

inline constexpr UINT_PTR UPDATE_TIMER_ID = 1;
inline constexpr UINT_PTR QUIT_TIMER_ID = 2;
inline constexpr UINT_PTR SLOT_POLL_TIMER_ID = 3;
inline constexpr UINT FIRST_UPDATE_CHECK_DELAY = 90000;
inline constexpr UINT UPDATE_CHECK_INTERVAL = 43200000;
inline constexpr UINT SLOT_POLL_PERIOD = 250;

}  // namespace nesk::tray
