/*
 * Stands in for the resident on the test's thread. The constructor registers the resident's class
 * and creates a 1x1 popup with its title, then stores the object's address in the window's user
 * data for the static procedure. That procedure turns each panel-opened or capture-opened message
 * into an Announcement, taking the window from wparam and the process id from lparam. It keeps the
 * Announcement and passes it to on_announced when one is set.
 */
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "core/protocol.h"

namespace nesk::studio {

// A window of the resident's class on this thread that keeps the studio's announcement and
// answers it as the test likes.
class FakeResident {
 public:
  struct Announcement {
    UINT message;
    HWND window;
    DWORD pid;
  };

  FakeResident() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &FakeResident::procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = core::RESIDENT_CLASS;
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, core::RESIDENT_CLASS, core::RESIDENT_TITLE, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // Set after creation, so messages sent during CreateWindowExW find no object and fall through
    // to DefWindowProcW.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~FakeResident() {
    DestroyWindow(window_);
    UnregisterClassW(core::RESIDENT_CLASS, GetModuleHandleW(nullptr));
  }
  FakeResident(const FakeResident&) = delete;
  FakeResident& operator=(const FakeResident&) = delete;

  std::optional<Announcement> announced;
  std::function<void(const Announcement&)> on_announced;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<FakeResident*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && (message == core::MSG_PANEL_OPENED || message == core::MSG_CAPTURE_OPENED)) {
      self->announced = Announcement{message, reinterpret_cast<HWND>(wparam), static_cast<DWORD>(lparam)};
      if (self->on_announced) self->on_announced(*self->announced);
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }
  HWND window_ = nullptr;
};

}  // namespace nesk::studio
