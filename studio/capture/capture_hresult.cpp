#include "studio/capture/capture_hresult.h"

namespace nesk::studio {

// Reinterprets the HRESULT bits as unsigned to look up the system's error text.
core::Error hresult_error(HRESULT result) { return core::os_error(static_cast<std::uint32_t>(result)); }

}  // namespace nesk::studio
