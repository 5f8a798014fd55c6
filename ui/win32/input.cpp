/*
 * Turns window message parameters into the core's input events. Positions are divided by the
 * window's scale into logical units. Modifiers come from the keyboard state as of the message
 * being handled. A wheel turn becomes a pixel distance based on the system's lines-per-notch
 * setting.
 */
#include "ui/win32/input.h"

#include <windowsx.h>

namespace nesk::ui::win32 {
namespace {

// The high bit of GetKeyState is set while the key was down at the time of the current message.
bool down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// A notch of the wheel moves this far for each line the system scrolls per notch.
constexpr float kLinePixels = 16;

}  // namespace

Modifiers current_modifiers() {
  return {down(VK_CONTROL), down(VK_MENU), down(VK_SHIFT), down(VK_LWIN) || down(VK_RWIN)};
}

// GET_X_LPARAM keeps the sign, so points left of or above the client area stay negative; x = 300
// at scale 1.5 gives 200.
Point logical_point(LPARAM lparam, float scale) {
  return {static_cast<float>(GET_X_LPARAM(lparam)) / scale, static_cast<float>(GET_Y_LPARAM(lparam)) / scale};
}

float wheel_pixels(WPARAM wparam) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // A page-per-notch setting is scrolled as 20 lines.
  if (lines == WHEEL_PAGESCROLL) lines = 20;
  // One notch away from the user at 3 lines gives 120 / 120 = 1 notch, so -1 * 3 * 16 = -48
  // pixels.
  const float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA;
  // The wheel turned away from the user (positive) scrolls up.
  return -notches * static_cast<float>(lines) * kLinePixels;
}

std::optional<PointerEvent> pointer_event(UINT message, WPARAM wparam, LPARAM lparam, float scale) {
  PointerEvent event;
  event.position = logical_point(lparam, scale);
  event.modifiers = current_modifiers();
  event.left_held = (wparam & MK_LBUTTON) != 0;
  switch (message) {
    case WM_MOUSEMOVE: event.kind = PointerKind::Move; break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: event.kind = PointerKind::Down; event.button = MouseButton::Left; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: event.kind = PointerKind::Down; event.button = MouseButton::Right; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: event.kind = PointerKind::Down; event.button = MouseButton::Middle; break;
    case WM_LBUTTONUP: event.kind = PointerKind::Up; event.button = MouseButton::Left; break;
    case WM_RBUTTONUP: event.kind = PointerKind::Up; event.button = MouseButton::Right; break;
    case WM_MBUTTONUP: event.kind = PointerKind::Up; event.button = MouseButton::Middle; break;
    default: return std::nullopt;
  }
  // A double-click message stands for the second press, so it is reported as a Down with a click
  // count of 2.
  if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK) {
    event.click_count = 2;
  }
  return event;
}

}  // namespace nesk::ui::win32
