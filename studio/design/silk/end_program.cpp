/*
 * Shows the error's full text in a task-modal error box owned by no window, then ends the process
 * with code 1.
 */
#include "studio/design/silk/end_program.h"

#include <windows.h>

#include <string>

#include "core/unicode.h"

namespace nesk::studio::design {

void end_program(const core::Error& error) {
  const std::wstring text = core::to_wide(error.full_text());
  MessageBoxW(nullptr, text.c_str(), L"tavrin.nesk", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(1);
}

}  // namespace nesk::studio::design
