#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tray/resident_state.h"

namespace nesk::tray {

bool window_owned_by(HWND window, std::uint32_t pid);
// The panel slot, then the capture slot, that is not Empty and has pid; null for none.
StudioSlot* find_slot_by_pid(ResidentState& state, std::uint32_t pid);

// "nesk-studio.exe" beside the running program; empty when its path cannot be had.
std::filesystem::path studio_path();
// The quoted program path, then the request's flag and "--hotkey-conflict" when it applies.
std::wstring studio_command_line(const std::filesystem::path& exe, std::uint32_t message, bool conflict);
// The text of the box shown when a studio cannot be started.
std::wstring launch_error_text(std::uint32_t os_code);

// Starts a studio for the request into its slot; failures are shown (one box at a time).
void launch_studio(HWND window, ResidentState& state, std::uint32_t message);
// Brings the slot's window forward; for MSG_SETTINGS tells it first.
bool activate_studio(const StudioSlot& slot, std::uint32_t message);

// A waiter thread on its own duplicate of the process handle; false when it could not start.
bool start_waiter_thread(HANDLE process, std::uint32_t pid, HWND resident);
// MSG_CHILD_EXITED: empties the slot of pid only when its own process handle is signalled.
void on_child_exited(HWND window, ResidentState& state, std::uint32_t pid);
// The poll timer that stands in for waiter threads that did not start.
void poll_slots(HWND window, ResidentState& state);
// Closes the slots' process handles at exit.
void release_slots(ResidentState& state);

}  // namespace nesk::tray
