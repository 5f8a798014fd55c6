/*
 * Puts test windows on screen and waits until the screen really shows them. A picture window
 * carries its bitmap as a window property, and painted_proc blits it on every WM_PAINT; a colour
 * window has no property and is painted by DefWindowProcW with the class background brush. show
 * builds the pixels the visible part of the rectangle must hold, then repaints by hand and reads
 * the screen back until they match or twenty seconds pass.
 */
#include "support/painted_window.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/message_pump.h"

namespace nesk::testing {
namespace {

constexpr wchar_t CLASS_NAME[] = L"nesk.test.painted";
constexpr wchar_t PICTURE_PROPERTY[] = L"nesk.test.picture";

// Copies the property's bitmap 1:1 to the top-left of dc; the bitmap's own size sets the copied
// area.
void blit(HWND window, HDC dc) {
  const auto picture = static_cast<HBITMAP>(GetPropW(window, PICTURE_PROPERTY));
  BITMAP info{};
  GetObjectW(picture, sizeof info, &info);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// A picture window paints its picture whenever asked, so it stays whole after being covered.
LRESULT CALLBACK painted_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Only picture windows are handled here; without the property every message, WM_PAINT included,
  // goes to DefWindowProcW.
  if (GetPropW(window, PICTURE_PROPERTY) != nullptr) {
    // Claims the background as erased, so nothing is drawn under the picture before WM_PAINT
    // covers it.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      blit(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_class() {
  static const bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = painted_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = CLASS_NAME;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    return RegisterClassW(&window_class) != 0;
  }();
  (void)registered;
}

// Disabled: the system never makes it the active window (Wine hands activation to the next
// enabled window when another process's active one goes), and activation would raise it over the
// window under test.
HWND make_window(const RECT& rect) {
  register_class();
  return CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, CLASS_NAME, L"painted", WS_POPUP | WS_DISABLED, rect.left,
                         rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// The screen's pixels in a rectangle, 32-bit BGRX rows top-down.
std::vector<std::uint8_t> screen_pixels(const RECT& rect) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (target != nullptr) {
    HGDIOBJ old = SelectObject(memory, target);
    BitBlt(memory, 0, 0, w, h, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    std::memcpy(out.data(), bits, out.size());
    SelectObject(memory, old);
    DeleteObject(target);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // The fourth byte is zeroed so comparisons ignore whatever the screen copy leaves there.
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 0;
  return out;
}

}  // namespace

// Runs on GetTickCount64 time and dispatches without TranslateMessage; with 0 it returns at once.
void pump_messages(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
}

PaintedWindow::PaintedWindow(const RECT& rect, COLORREF colour) : colour_(colour) {
  brush_ = CreateSolidBrush(colour);
  window_ = make_window(rect);
  // Set on the class, so it applies to every window of the class; DefWindowProcW erases the colour
  // window's background with it.
  SetClassLongPtrW(window_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush_));
  shown_ = show(rect);
}

PaintedWindow::PaintedWindow(const RECT& rect, const core::Bitmap& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(picture.width);
  info.bmiHeader.biHeight = -static_cast<LONG>(picture.height);  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  picture_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (picture_ != nullptr) {
    auto* out = static_cast<std::uint8_t*>(bits);
    // RGBA to BGRA with full alpha: red 10, green 20, blue 30 are written as 30, 20, 10, 255.
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
      out[i] = picture.pixels[i + 2], out[i + 1] = picture.pixels[i + 1], out[i + 2] = picture.pixels[i], out[i + 3] = 255;
    }
    picture_pixels_.assign(out, out + picture.pixels.size());
    // The kept copy has its fourth byte zeroed to match screen_pixels.
    for (std::size_t i = 3; i < picture_pixels_.size(); i += 4) picture_pixels_[i] = 0;
  }
  window_ = make_window(rect);
  SetPropW(window_, PICTURE_PROPERTY, picture_);
  shown_ = show(rect);
}

bool PaintedWindow::show(const RECT& rect) {
  // Shown before any check, so a window whose picture does not fit still appears.
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  UpdateWindow(window_);
  if (window_ == nullptr || (picture_ == nullptr && brush_ == nullptr)) return false;
  const std::size_t width = static_cast<std::size_t>(rect.right - rect.left);
  // The picture must be exactly the rectangle's size: a 4 by 3 rectangle needs 48 bytes.
  if (picture_ != nullptr && picture_pixels_.size() != width * (rect.bottom - rect.top) * 4) return false;
  // What the screen must show there: the picture, or the colour everywhere; only the part on the
  // screen can be seen.
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const RECT screen{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT seen{};
  // A rectangle wholly off the virtual screen can never be seen, so it counts as not shown.
  if (!IntersectRect(&seen, &rect, &screen)) return false;
  const std::size_t seen_width = static_cast<std::size_t>(seen.right - seen.left);
  std::vector<std::uint8_t> wanted(seen_width * (seen.bottom - seen.top) * 4);
  for (LONG row = seen.top; row < seen.bottom; ++row) {
    std::uint8_t* out = &wanted[static_cast<std::size_t>(row - seen.top) * seen_width * 4];
    if (picture_ != nullptr) {
      // Offset of the visible part in the picture: with rect left -10, seen left 0 and a row two
      // past rect.top in a 30-wide picture, it is (2*30+10)*4 = 280.
      const std::size_t from = (static_cast<std::size_t>(row - rect.top) * width + (seen.left - rect.left)) * 4;
      std::memcpy(out, &picture_pixels_[from], seen_width * 4);
      continue;
    }
    for (std::size_t i = 0; i < seen_width * 4; i += 4) {
      // The colour window must show colour_ on every visible pixel, as B, G, R and a zero byte.
      out[i] = GetBValue(colour_), out[i + 1] = GetGValue(colour_), out[i + 2] = GetRValue(colour_), out[i + 3] = 0;
    }
  }
  // The X server shows the window only once it has been mapped, which takes its time on a busy
  // machine: paint by hand until the screen shows it.
  return pump_until(
      [&] {
        // Each try paints directly through GetDC instead of waiting for WM_PAINT, then flushes so
        // the read-back sees it.
        HDC dc = GetDC(window_);
        if (picture_ != nullptr) {
          blit(window_, dc);
        } else {
          RECT client{0, 0, rect.right - rect.left, rect.bottom - rect.top};
          FillRect(dc, &client, brush_);
        }
        ReleaseDC(window_, dc);
        GdiFlush();
        // Only an exact byte match of the visible part counts as shown.
        return screen_pixels(seen) == wanted;
      },
      std::chrono::seconds(20));
}

PaintedWindow::~PaintedWindow() {
  if (window_ != nullptr) {
    // The property goes before the window and the bitmap is deleted only after, so painted_proc
    // never blits a deleted bitmap.
    RemovePropW(window_, PICTURE_PROPERTY);
    DestroyWindow(window_);
  }
  if (brush_ != nullptr) DeleteObject(brush_);
  if (picture_ != nullptr) DeleteObject(picture_);
}

}  // namespace nesk::testing
