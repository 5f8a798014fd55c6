/*
 * Starts, finds, activates and watches the studio processes in the resident's two slots.
 * launch_studio builds the command line and starts the program. It fills the panel or capture slot
 * with the pid and process handle. It then learns of the exit through a waiter thread posting
 * MSG_CHILD_EXITED, or else a poll timer. on_child_exited empties a slot only when its own handle
 * is signalled, then pumps requests.
 */
#include "tray/studio_process.h"

#include "core/error.h"
#include "core/file_system.h"
#include "core/protocol.h"
#include "core/settings_file.h"
#include "core/text_choice.h"
#include "core/unicode.h"
#include "tray/hotkey.h"
#include "tray/requests.h"

namespace nesk::tray {

bool window_owned_by(HWND window, std::uint32_t pid) {
  if (!window) return false;
  DWORD owner = 0;
  // A window that no longer exists yields 0, and requiring a nonzero owner means pid 0 never
  // matches.
  return GetWindowThreadProcessId(window, &owner) != 0 && owner != 0 && owner == pid;
}

StudioSlot* find_slot_by_pid(ResidentState& state, std::uint32_t pid) {
  if (state.panel_slot.state != SlotState::Empty && state.panel_slot.pid == pid) return &state.panel_slot;
  if (state.capture_slot.state != SlotState::Empty && state.capture_slot.pid == pid) return &state.capture_slot;
  return nullptr;
}

std::filesystem::path studio_path() {
  const core::Result<std::filesystem::path> resident = core::executable_path();
  return resident ? resident.value().parent_path() / core::STUDIO_EXE : std::filesystem::path();
}

std::wstring studio_command_line(const std::filesystem::path& exe, std::uint32_t message, bool conflict) {
  std::wstring line = L"\"" + exe.wstring() + L"\"";
  // Any message other than settings or capture becomes --panel.
  line += message == core::MSG_SETTINGS ? L" --settings" : message == core::MSG_CAPTURE ? L" --capture" : L" --panel";
  if (conflict) line += L" --hotkey-conflict";
  return line;
}

std::wstring launch_error_text(std::uint32_t os_code) {
  const core::Settings settings = core::load_settings();
  std::string text(core::tr(settings, "Не удалось открыть редактор", "Could not open the editor"));
  // The system's text for the error code follows on a second line.
  text += "\n" + core::os_error(os_code).message;
  return core::to_wide(text);
}

namespace {

StudioSlot& slot_for(ResidentState& state, std::uint32_t message) {
  // Only MSG_CAPTURE uses the capture slot; panel and settings requests share the panel slot.
  return message == core::MSG_CAPTURE ? state.capture_slot : state.panel_slot;
}

void close_slot_handle(StudioSlot& slot) {
  if (slot.process) CloseHandle(slot.process);
  slot.process = nullptr;
}

}  // namespace

void launch_studio(HWND window, ResidentState& state, std::uint32_t message) {
  const std::filesystem::path exe = studio_path();
  // With no program path, nothing starts and no error is shown.
  if (exe.empty()) return;
  std::wstring command = studio_command_line(exe, message, hotkey_conflict(state));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The path goes in quotes and as the application name, so a folder with blanks cannot be misread.
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &process)) {
    // Read at once, before any other call can overwrite the last error.
    const DWORD code = GetLastError();
    // A box is modal and pumps our queue: a second failure meanwhile shows nothing more.
    if (state.error_box_open) return;
    state.error_box_open = true;
    // Without a show_error option the failure passes silently.
    if (state.options && state.options->show_error) state.options->show_error(window, launch_error_text(code));
    state.error_box_open = false;
    return;
  }
  // The thread handle is never needed; only the process handle is kept.
  CloseHandle(process.hThread);
  StudioSlot& slot = slot_for(state, message);
  // A handle left by an earlier process in this slot is closed before the slot is overwritten.
  close_slot_handle(slot);
  // hwnd stays null until the studio announces its window.
  slot = StudioSlot{nullptr, process.dwProcessId, SlotState::Running, process.hProcess};
  AllowSetForegroundWindow(process.dwProcessId);
  // A start_waiter option takes the place of the real waiter thread.
  const bool waiting = state.options && state.options->start_waiter
                           ? state.options->start_waiter(process.hProcess, process.dwProcessId, window)
                           : start_waiter_thread(process.hProcess, process.dwProcessId, window);
  // The poll timer is armed at most once; the flag records whether SetTimer actually succeeded.
  if (!waiting && !state.polling_slots) {
    state.polling_slots = SetTimer(window, SLOT_POLL_TIMER_ID, SLOT_POLL_PERIOD, nullptr) != 0;
  }
}

bool activate_studio(const StudioSlot& slot, std::uint32_t message) {
  // A slot with no announced window, or whose window handle now belongs to another process, cannot
  // be activated.
  if (!window_owned_by(slot.hwnd, slot.pid)) return false;
  if (slot.state != SlotState::Running) return false;
  // A window marked as closing is not reused; the request waits for its exit.
  if (GetPropW(slot.hwnd, core::CLOSING_PROPERTY)) return false;
  // For settings, a failed post leaves the request pending for a later pump.
  if (message == core::MSG_SETTINGS && !PostMessageW(slot.hwnd, core::MSG_SETTINGS, 0, 0)) return false;
  // ShowWindowAsync does not block if the studio's thread is unresponsive.
  if (IsIconic(slot.hwnd) || !IsWindowVisible(slot.hwnd)) ShowWindowAsync(slot.hwnd, SW_RESTORE);
  SetForegroundWindow(slot.hwnd);
  return true;
}

namespace {

struct Waiter {
  HANDLE process;
  std::uint32_t pid;
  HWND resident;
};

DWORD WINAPI wait_for_studio(void* parameter) {
  // The parameters are copied and the heap block freed, so the thread owns the allocation from
  // here on.
  const Waiter waiter = *static_cast<Waiter*>(parameter);
  delete static_cast<Waiter*>(parameter);
  // Waits on its own duplicate, so closing the slot's handle cannot disturb this wait.
  WaitForSingleObject(waiter.process, INFINITE);
  // Only the pid is posted; on_child_exited checks it against the slot's own handle.
  PostMessageW(waiter.resident, core::MSG_CHILD_EXITED, waiter.pid, 0);
  CloseHandle(waiter.process);
  return 0;
}

}  // namespace

bool start_waiter_thread(HANDLE process, std::uint32_t pid, HWND resident) {
  HANDLE duplicate = nullptr;
  // SYNCHRONIZE is the only right a wait needs.
  if (!DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &duplicate, SYNCHRONIZE, FALSE, 0)) return false;
  auto* waiter = new Waiter{duplicate, pid, resident};
  HANDLE thread = CreateThread(nullptr, 0, &wait_for_studio, waiter, 0, nullptr);
  if (!thread) {
    // When no thread starts, the block and duplicate are freed here, since nothing else will.
    delete waiter;
    CloseHandle(duplicate);
    return false;
  }
  // The thread ends by itself, so its handle is not kept.
  CloseHandle(thread);
  return true;
}

void on_child_exited(HWND window, ResidentState& state, std::uint32_t pid) {
  StudioSlot* slot = find_slot_by_pid(state, pid);
  // Anyone may post this message: only our own handle says that the process really ended.
  if (!slot || !slot->process || WaitForSingleObject(slot->process, 0) != WAIT_OBJECT_0) return;
  close_slot_handle(*slot);
  slot->state = SlotState::Empty;
  // A panel's exit ends any update hold it held.
  if (slot == &state.panel_slot) state.update_hold = false;
  pump_requests(window, state);
}

void poll_slots(HWND window, ResidentState& state) {
  for (StudioSlot* slot : {&state.panel_slot, &state.capture_slot}) {
    if (slot->state != SlotState::Empty && slot->process && WaitForSingleObject(slot->process, 0) == WAIT_OBJECT_0) {
      // on_child_exited repeats the signalled test and empties the slot.
      on_child_exited(window, state, slot->pid);
    }
  }
  // Nothing left to watch: the next start without a waiter arms it again.
  if (state.panel_slot.state == SlotState::Empty && state.capture_slot.state == SlotState::Empty && state.polling_slots) {
    KillTimer(window, SLOT_POLL_TIMER_ID);
    state.polling_slots = false;
  }
}

void release_slots(ResidentState& state) {
  close_slot_handle(state.panel_slot);
  close_slot_handle(state.capture_slot);
}

}  // namespace nesk::tray
