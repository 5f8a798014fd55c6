#pragma once

#include <d2d1.h>

#include "core/error.h"
#include "core/com_ptr.h"

namespace nesk::ui::win32 {

// The Direct2D factory every target of the process is made from; single-threaded, as all
// drawing happens on the UI thread.
core::Result<core::ComPtr<ID2D1Factory>> create_direct2d_factory();

}  // namespace nesk::ui::win32
