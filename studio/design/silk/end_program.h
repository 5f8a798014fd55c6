#pragma once

#include "core/error.h"

namespace nesk::studio::design {

// Ends the program on a failure it cannot start without: shows the error in a message box, then
// exits with code 1. Blocks until the box is closed, so no test may reach it.
[[noreturn]] void end_program(const core::Error& error);

}  // namespace nesk::studio::design
