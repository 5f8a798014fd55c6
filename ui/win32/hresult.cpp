/*
 * Wraps a failed HRESULT as a core error, keeping the system's message as its cause.
 */
#include "ui/win32/hresult.h"

namespace nesk::ui::win32 {

core::Error hresult_error(const std::string& what, HRESULT result) {
  core::Error cause = core::os_error(static_cast<std::uint32_t>(result));
  return core::Error{what, {cause.message}};
}

}  // namespace nesk::ui::win32
