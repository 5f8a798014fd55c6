#pragma once

#include "tray/resident_state.h"

namespace nesk::tray {

inline constexpr DWORD FORWARD_DEADLINE_MS = 1000;
inline constexpr DWORD FORWARD_RETRY_DELAY_MS = 15;

// The program: quit sender, forwarder or the resident with its message loop. Always 0.
int run_resident(const ResidentOptions& options);

}  // namespace nesk::tray
