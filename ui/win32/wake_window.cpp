/*
 * Routes two kinds of message on a message-only window to callbacks: a private wake message that
 * wake() posts from any thread, and WM_TIMER. create registers the class, builds the window and
 * stores the object pointer in GWLP_USERDATA, and procedure reads it back for each message.
 */
#include "ui/win32/wake_window.h"

#include <memory>

namespace nesk::ui::win32 {
namespace {

constexpr wchar_t kClassName[] = L"nesk.ui.wake";
// The window is ours alone, so any private number does.
constexpr UINT kWakeMessage = WM_USER + 1;

}  // namespace

core::Result<std::unique_ptr<WakeWindow>> WakeWindow::create(std::function<void()> on_wake,
                                                            std::function<void(UINT_PTR)> on_timer) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &WakeWindow::procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kClassName;
  // A class registered by an earlier WakeWindow in this process is reused.
  if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return core::last_os_error();
  }
  std::unique_ptr<WakeWindow> wake(new WakeWindow(std::move(on_wake), std::move(on_timer)));
  // HWND_MESSAGE makes it message-only: it is never shown and gets no broadcast messages.
  wake->window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (wake->window_ == nullptr) return core::last_os_error();
  // Until this line runs, procedure finds null and hands every message to DefWindowProcW, so
  // messages sent during creation reach no callback.
  SetWindowLongPtrW(wake->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wake.get()));
  return wake;
}

WakeWindow::~WakeWindow() {
  // Destroying the window also removes any timers that were set on it.
  if (window_ != nullptr) DestroyWindow(window_);
}

// PostMessageW queues the message and returns at once; the callback runs later, when the creating
// thread pumps messages.
void WakeWindow::wake() const { PostMessageW(window_, kWakeMessage, 0, 0); }

LRESULT CALLBACK WakeWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<WakeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == kWakeMessage) {
    if (self != nullptr && self->on_wake_) self->on_wake_();
    return 0;
  }
  if (message == WM_TIMER) {
    if (self != nullptr && self->on_timer_) self->on_timer_(wparam);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace nesk::ui::win32
