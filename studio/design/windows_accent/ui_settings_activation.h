#pragma once

#include "core/com_ptr.h"
#include "core/error.h"
#include "studio/design/windows_accent/accent_platform.h"
#include "studio/design/windows_accent/ui_settings_abi.h"

namespace nesk::studio::design {

// A new UISettings object (its default instance, as IUISettings3). A thread that has not
// initialised the Windows Runtime joins the multithreaded apartment and asks once more. Fails
// where the class is not registered (Wine).
core::Result<core::ComPtr<IUISettings3>> activate_ui_settings(const AccentPlatform& platform);

}  // namespace nesk::studio::design
