#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace nesk::studio::design {

struct IUISettings3;

// A ColorValuesChanged registration and the UISettings object it was made on, owned: dropping
// it removes the registration (which lets Windows release the delegate) and releases the object.
class AccentRegistration {
 public:
  AccentRegistration() = default;
  // Takes over one reference to `settings`.
  AccentRegistration(IUISettings3* settings, std::int64_t token) : settings_(settings), token_(token) {}
  AccentRegistration(AccentRegistration&& other) noexcept;
  AccentRegistration& operator=(AccentRegistration&& other) noexcept;
  AccentRegistration(const AccentRegistration&) = delete;
  AccentRegistration& operator=(const AccentRegistration&) = delete;
  ~AccentRegistration();

  // Null when there is no registration.
  IUISettings3* settings() const { return settings_; }
  std::int64_t token() const { return token_; }

 private:
  void reset();

  IUISettings3* settings_ = nullptr;
  std::int64_t token_ = 0;
};

// The Windows accent colour as an application-wide value (a global of the application), kept
// current by the accent watcher. Absent when Windows gives no colour.
struct WindowsAccentColour {
  WindowsAccentColour() = default;
  explicit WindowsAccentColour(std::optional<std::uint32_t> colour, AccentRegistration kept = {})
      : accent(colour), registration(std::move(kept)) {}

  std::optional<std::uint32_t> accent;  // 0xRRGGBB
  AccentRegistration registration;

  // Equal colours; the registration is how the value is kept, not part of it.
  bool operator==(const WindowsAccentColour& other) const { return accent == other.accent; }
};

}  // namespace nesk::studio::design
