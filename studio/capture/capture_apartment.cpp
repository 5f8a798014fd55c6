/*
 * A move-only guard that pairs one successful RoInitialize with exactly one RoUninitialize,
 * through the platform pointer it holds.
 */
#include "studio/capture/capture_apartment.h"

#include <utility>

#include "studio/capture/capture_hresult.h"

namespace nesk::studio {

core::Result<WinrtApartment> WinrtApartment::enter(const CapturePlatform& platform) {
  const HRESULT result = platform.winrt_initialize();
  if (FAILED(result)) return hresult_error(result);
  return WinrtApartment(&platform);
}

WinrtApartment::WinrtApartment(WinrtApartment&& other) noexcept
    : platform_(std::exchange(other.platform_, nullptr)) {}

WinrtApartment::~WinrtApartment() {
  if (platform_ != nullptr) platform_->winrt_uninitialize();
}

}  // namespace nesk::studio
