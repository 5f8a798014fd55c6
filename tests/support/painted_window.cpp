#include "support/painted_window.h"

namespace nesk::testing {
namespace {

constexpr wchar_t CLASS_NAME[] = L"nesk.test.painted";

void register_class() {
  static const bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = CLASS_NAME;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    return RegisterClassW(&window_class) != 0;
  }();
  (void)registered;
}

}  // namespace

void pump_messages(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
}

PaintedWindow::PaintedWindow(const RECT& rect, COLORREF colour) {
  register_class();
  brush_ = CreateSolidBrush(colour);
  window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, CLASS_NAME, L"painted", WS_POPUP, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  SetClassLongPtrW(window_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush_));
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  UpdateWindow(window_);
  // Paint once more by hand: the X server shows the window only after it was mapped.
  pump_messages(300);
  HDC dc = GetDC(window_);
  RECT client{0, 0, rect.right - rect.left, rect.bottom - rect.top};
  FillRect(dc, &client, brush_);
  ReleaseDC(window_, dc);
  GdiFlush();
  pump_messages(200);
}

PaintedWindow::~PaintedWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (brush_ != nullptr) DeleteObject(brush_);
}

}  // namespace nesk::testing
