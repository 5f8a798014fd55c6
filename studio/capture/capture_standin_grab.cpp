/*
 * Measures a monitor or window on the virtual screen and copies that rectangle with GDI.
 * source_rect gives the rectangle. grab_screen_rect copies the part of it lying on the virtual
 * screen into a top-down 32-bit DIB. It draws the cursor in when asked, then copies the on-screen
 * rows into GrabbedPixels with alpha forced to 255, leaving the rest zero.
 */
#include "studio/capture/capture_standin_grab.h"

#include <dwmapi.h>

#include <cstring>

namespace nesk::studio {
namespace {

// Places the shape by its hotspot relative to the rectangle: cursor at (500, 300), rect top-left
// (400, 200) and hotspot (8, 8) draw at (92, 92); a hidden cursor draws nothing.
void draw_cursor(HDC target, const RECT& rect) {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  if (!GetCursorInfo(&info) || (info.flags & CURSOR_SHOWING) == 0) return;
  HCURSOR shape = info.hCursor;
  ICONINFO icon{};
  if (shape == nullptr || !GetIconInfo(shape, &icon)) {
    // Wine reports no shape while no window of the foreground thread set one, or another
    // process's handle that this one cannot draw: the standard arrow stands in for it.
    shape = LoadCursorW(nullptr, IDC_ARROW);
    if (shape == nullptr || !GetIconInfo(shape, &icon)) return;
  }
  DrawIconEx(target, info.ptScreenPos.x - rect.left - static_cast<int>(icon.xHotspot),
             info.ptScreenPos.y - rect.top - static_cast<int>(icon.yHotspot), shape, 0, 0, 0, nullptr, DI_NORMAL);
  // GetIconInfo creates the mask and colour bitmaps for the caller, who must delete them.
  if (icon.hbmMask != nullptr) DeleteObject(icon.hbmMask);
  if (icon.hbmColor != nullptr) DeleteObject(icon.hbmColor);
}

}  // namespace

std::optional<RECT> source_rect(const GrabSource& source) {
  // When both are set, the monitor wins over the window.
  if (source.monitor != nullptr) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(source.monitor, &info)) return std::nullopt;
    return info.rcMonitor;
  }
  if (source.window == nullptr || !IsWindow(source.window)) return std::nullopt;
  RECT frame{};
  // The DWM extended frame bounds leave out the invisible resize borders that GetWindowRect
  // counts.
  if (SUCCEEDED(DwmGetWindowAttribute(source.window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame))) return frame;
  if (GetWindowRect(source.window, &frame)) return frame;
  return std::nullopt;
}

std::optional<GrabbedPixels> grab_screen_rect(const RECT& rect, bool cursor) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return std::nullopt;
  // GDI answers a copy that reaches past the virtual screen with black and success: copy only
  // the part on screen and leave the rest transparent, as the composed desktop has it.
  const int screen_left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int screen_top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const RECT screen_rect{screen_left, screen_top, screen_left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                         screen_top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT visible{};
  // Example: rect (-100, 0)–(300, 200) on a screen starting at (0, 0) gives visible (0, 0)–(300,
  // 200); BitBlt fills columns 100 to 399, and columns 0 to 99 stay transparent.
  IntersectRect(&visible, &rect, &screen_rect);

  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return std::nullopt;
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // top-down rows
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = memory != nullptr ? CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  std::optional<GrabbedPixels> grabbed;
  if (bitmap != nullptr && bits != nullptr) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const int visible_width = visible.right - visible.left;
    const int visible_height = visible.bottom - visible.top;
    // A rectangle wholly off screen copies nothing yet counts as copied, giving a fully
    // transparent picture of the full size.
    const bool copied = IsRectEmpty(&visible) ||
                        BitBlt(memory, visible.left - rect.left, visible.top - rect.top, visible_width, visible_height,
                               screen, visible.left, visible.top, SRCCOPY | CAPTUREBLT);
    if (copied) {
      if (cursor) draw_cursor(memory, rect);
      // Pending GDI drawing is flushed so the DIB bits are complete before they are read.
      GdiFlush();
      GrabbedPixels pixels;
      pixels.width = static_cast<std::uint32_t>(width);
      pixels.height = static_cast<std::uint32_t>(height);
      pixels.bgra.assign(std::size_t{pixels.width} * pixels.height * 4, 0);
      // GDI leaves the fourth byte undefined; what was copied from the screen is opaque.
      const auto* source = static_cast<const std::uint8_t*>(bits);
      const std::size_t span = static_cast<std::size_t>(visible_width) * 4;
      for (int y = visible.top - rect.top; y < visible.bottom - rect.top; ++y) {
        // Source and destination share one layout, top-down rows of width * 4 bytes, so one offset
        // serves both.
        const std::size_t start = (static_cast<std::size_t>(y) * pixels.width + (visible.left - rect.left)) * 4;
        std::memcpy(&pixels.bgra[start], source + start, span);
        for (std::size_t i = start + 3; i < start + span; i += 4) pixels.bgra[i] = 255;
      }
      grabbed = std::move(pixels);
    }
    // The old object is selected back before the bitmap is deleted, as GDI cannot delete a bitmap
    // still selected into a DC.
    SelectObject(memory, previous);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return grabbed;
}

}  // namespace nesk::studio
