/*
 * Runs periodic update checks from the resident's update timer. Each tick re-arms the timer for
 * the long interval. When there is no quit, no hold, no earlier check still running, and automatic
 * updates are on, it starts a background thread. That thread checks the endpoint from the options.
 */
#include "tray/update_tick.h"

#include "core/settings_file.h"
#include "update/update_cache.h"
#include "update/update_check.h"

namespace nesk::tray {
namespace {

DWORD WINAPI background_update_check(void* parameter) {
  const auto* endpoint = static_cast<const update::UpdateEndpoint*>(parameter);
  (void)update::check_for_update(*endpoint, update::updates_dir(), false);
  return 0;
}

}  // namespace

void on_update_tick(HWND window, ResidentState& state) {
  // The first tick follows FIRST_UPDATE_CHECK_DELAY; re-arming here turns the timer into the
  // 43200000 ms (12 hour) period.
  SetTimer(window, UPDATE_TIMER_ID, UPDATE_CHECK_INTERVAL, nullptr);
  if (state.quitting || state.update_hold) return;
  // A wait that times out means the previous check is still running, so no second one starts.
  if (state.update_thread && WaitForSingleObject(state.update_thread, 0) == WAIT_TIMEOUT) return;
  if (!core::load_settings().auto_updates || !state.options) return;
  // A Win32 thread, never joined: one still running at exit cannot end the process abnormally.
  HANDLE thread = CreateThread(nullptr, 0, &background_update_check,
                               const_cast<update::UpdateEndpoint*>(&state.options->endpoint), 0, nullptr);
  if (!thread) return;
  // The previous thread has finished by now, and only its handle is released.
  if (state.update_thread) CloseHandle(state.update_thread);
  state.update_thread = thread;
}

}  // namespace nesk::tray
