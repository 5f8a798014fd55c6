/*
 * Checks the studio-launch helpers directly, without a window. These cover command-line building,
 * launch error text, slot lookup by pid (panel slot first), refusing an exit report while the
 * slot's process handle still runs, the default quit deadline and window ownership checks.
 */
#include "tray/studio_process.h"

#include <gtest/gtest.h>

#include "core/protocol.h"

namespace nesk::tray {
namespace {

TEST(StudioProcess, CommandLineQuotesThePathAndNamesTheRequest) {
  const std::filesystem::path exe = L"C:\\Program Files\\nesk\\nesk-studio.exe";
  // The path contains a space, so it must be quoted. Each request maps to one flag, and a hotkey
  // conflict appends "--hotkey-conflict".
  EXPECT_EQ(studio_command_line(exe, core::MSG_CAPTURE, false), L"\"C:\\Program Files\\nesk\\nesk-studio.exe\" --capture");
  EXPECT_EQ(studio_command_line(exe, core::MSG_SETTINGS, true),
            L"\"C:\\Program Files\\nesk\\nesk-studio.exe\" --settings --hotkey-conflict");
  EXPECT_EQ(studio_command_line(exe, core::MSG_PANEL, false), L"\"C:\\Program Files\\nesk\\nesk-studio.exe\" --panel");
}

TEST(StudioProcess, ErrorTextNamesTheSystemError) {
  const std::wstring text = launch_error_text(ERROR_FILE_NOT_FOUND);
  // Either localisation is accepted, depending on the system's language.
  EXPECT_TRUE(text.starts_with(L"Could not open the editor\n") || text.starts_with(L"Не удалось открыть редактор\n"));
  // ERROR_FILE_NOT_FOUND is Win32 error 2, so the text ends with that code.
  EXPECT_TRUE(text.ends_with(L" (os error 2)")) << std::string(text.begin(), text.end());
}

TEST(StudioProcess, SlotsAreFoundByPidPanelFirst) {
  ResidentState state;
  EXPECT_EQ(find_slot_by_pid(state, 0), nullptr);
  state.capture_slot = StudioSlot{nullptr, 7, SlotState::Running, nullptr};
  state.panel_slot = StudioSlot{nullptr, 7, SlotState::CloseRequested, nullptr};
  // Both slots carry pid 7, and the panel slot wins even while it is CloseRequested. Only an Empty
  // panel slot lets the capture slot be found.
  EXPECT_EQ(find_slot_by_pid(state, 7), &state.panel_slot);
  state.panel_slot.state = SlotState::Empty;
  EXPECT_EQ(find_slot_by_pid(state, 7), &state.capture_slot);
}

TEST(StudioProcess, ExitOfARunningProcessIsNotBelieved) {
  // The slot's own handle is this very process, which certainly still runs.
  ResidentState state;
  HANDLE self = nullptr;
  // GetCurrentProcess returns a pseudo-handle, so it is duplicated into a real one that
  // release_slots can close.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  state.capture_slot = StudioSlot{nullptr, GetCurrentProcessId(), SlotState::Running, self};
  on_child_exited(nullptr, state, GetCurrentProcessId());
  EXPECT_EQ(state.capture_slot.state, SlotState::Running);
  release_slots(state);
}

TEST(StudioProcess, QuitWaitsTenSecondsForStudiosByDefault) { EXPECT_EQ(ResidentOptions{}.quit_deadline_ms, 10000u); }

TEST(StudioProcess, WindowOwnership) {
  // Neither a null window nor the desktop window, which belongs to another process, counts as
  // owned by this process.
  EXPECT_FALSE(window_owned_by(nullptr, GetCurrentProcessId()));
  EXPECT_FALSE(window_owned_by(GetDesktopWindow(), GetCurrentProcessId()));
}

}  // namespace
}  // namespace nesk::tray
