#pragma once

#include "core/error.h"
#include "studio/capture/capture_platform.h"

namespace nesk::studio {

// The WinRT apartment of one grab: RoInitialize (multithreaded) on entry, RoUninitialize exactly
// once when the guard goes, also when the thread was initialised already. Declared before every
// other capture object of the grab so that it goes after all of them.
class WinrtApartment {
 public:
  // A failing RoInitialize is the error, and then nothing is uninitialised.
  static core::Result<WinrtApartment> enter(const CapturePlatform& platform);

  WinrtApartment(WinrtApartment&& other) noexcept;
  WinrtApartment& operator=(WinrtApartment&&) = delete;
  WinrtApartment(const WinrtApartment&) = delete;
  WinrtApartment& operator=(const WinrtApartment&) = delete;
  ~WinrtApartment();

 private:
  explicit WinrtApartment(const CapturePlatform* platform) : platform_(platform) {}
  const CapturePlatform* platform_;
};

}  // namespace nesk::studio
