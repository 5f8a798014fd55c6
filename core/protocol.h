#pragma once

#include <cstdint>

// The contract between the resident and the studio processes: names and window messages.
namespace nesk::core {

inline constexpr const wchar_t* RESIDENT_CLASS = L"tavrin.nesk.resident.1";
inline constexpr const wchar_t* RESIDENT_TITLE = L"tavrin.nesk";
inline constexpr const wchar_t* INSTANCE_MUTEX = L"Local\\tavrin.nesk.tray.v1";
inline constexpr const wchar_t* CLOSING_PROPERTY = L"tavrin.nesk.closing.1";
inline constexpr const wchar_t* RECORDING_PROPERTY = L"tavrin.nesk.recording.1";
inline constexpr const wchar_t* STUDIO_EXE = L"nesk-studio.exe";
inline constexpr std::uint32_t TRAY_ICON_UID = 1;
inline constexpr std::uint32_t RESIDENT_SEND_TIMEOUT = 900;  // ms, with SMTO_ABORTIFHUNG

inline constexpr std::uint32_t MSG_TRAY_CALLBACK = 0x8001;      // shell -> resident
inline constexpr std::uint32_t MSG_CHILD_EXITED = 0x8002;       // waiter thread -> resident; wParam = pid
inline constexpr std::uint32_t MSG_CAPTURE = 0x8014;            // post
inline constexpr std::uint32_t MSG_PANEL = 0x8015;              // post
inline constexpr std::uint32_t MSG_SETTINGS = 0x8016;           // post; also resident -> panel window
inline constexpr std::uint32_t MSG_QUIT = 0x8017;               // post
inline constexpr std::uint32_t MSG_SET_HOTKEY = 0x8018;         // send: mods, key -> 1 registered
inline constexpr std::uint32_t MSG_CAPTURE_OPENED = 0x8019;     // post: window, pid
inline constexpr std::uint32_t MSG_RECORDING_HOTKEY = 0x801A;   // resident -> panel: mods, key
inline constexpr std::uint32_t MSG_QUERY_HOTKEY = 0x801B;       // send -> (mods << 16) | key, 0 = none
inline constexpr std::uint32_t MSG_PANEL_OPENED = 0x801C;       // post: window, pid
inline constexpr std::uint32_t MSG_BEGIN_UPDATE_HOLD = 0x801D;  // send: pid -> 1 granted
inline constexpr std::uint32_t MSG_END_UPDATE_HOLD = 0x801E;    // post: pid

}  // namespace nesk::core
