#include "studio/design/windows_accent/accent_platform.h"

#include <combaseapi.h>

#include "studio/capture/capture_winrt.h"

namespace nesk::studio::design {

const AccentPlatform& system_accent_platform() {
  static const AccentPlatform platform{
      .activation_factory = studio::winrt_activation_factory,
      .join_multithreaded_apartment =
          [] {
            // The usage is never given back: the settings object lives as long as the application.
            CO_MTA_USAGE_COOKIE cookie = nullptr;
            return CoIncrementMTAUsage(&cookie);
          },
  };
  return platform;
}

}  // namespace nesk::studio::design
