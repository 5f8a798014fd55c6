/*
 * Makes the process per-monitor DPI aware and reads a window's DPI. Both use user32 calls looked
 * up by name, each found once and kept in a static.
 */
#include "ui/win32/dpi.h"

namespace nesk::ui::win32 {
namespace {

// Both calls are absent from older systems, so they are looked up rather than imported.
template <class F>
F user32_function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 == nullptr ? nullptr : reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

void make_process_dpi_aware() {
  using SetAwareness = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  static const auto set_awareness = user32_function<SetAwareness>("SetProcessDpiAwarenessContext");
  if (set_awareness != nullptr) set_awareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

unsigned window_dpi(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  static const auto get_dpi = user32_function<GetDpi>("GetDpiForWindow");
  if (get_dpi != nullptr) {
    if (const UINT dpi = get_dpi(window); dpi != 0) return dpi;
  }
  // When per-window DPI is missing or it returns 0, the screen's horizontal DPI is used, and 96
  // when there is no screen DC or no positive value.
  const HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

}  // namespace nesk::ui::win32
