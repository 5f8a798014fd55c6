/*
 * Implements the move-only ownership of a change registration. A move leaves the source empty,
 * with a null object and a zero token. reset removes the registration and releases the object, at
 * most once per object.
 */
#include "studio/design/windows_accent/windows_accent.h"

#include <utility>

#include "studio/design/windows_accent/ui_settings_abi.h"

namespace nesk::studio::design {

AccentRegistration::AccentRegistration(AccentRegistration&& other) noexcept
    : settings_(std::exchange(other.settings_, nullptr)), token_(std::exchange(other.token_, 0)) {}

AccentRegistration& AccentRegistration::operator=(AccentRegistration&& other) noexcept {
  // A self-move leaves the value untouched.
  if (this != &other) {
    // This object's own registration is dropped before the other's is taken, so the old one is not
    // leaked.
    reset();
    settings_ = std::exchange(other.settings_, nullptr);
    token_ = std::exchange(other.token_, 0);
  }
  return *this;
}

AccentRegistration::~AccentRegistration() { reset(); }

void AccentRegistration::reset() {
  IUISettings3* settings = std::exchange(settings_, nullptr);
  if (settings == nullptr) return;
  // Nothing to do about a failed removal: the object goes either way.
  (void)settings->remove_ColorValuesChanged(EventRegistrationToken{token_});
  settings->Release();
}

}  // namespace nesk::studio::design
