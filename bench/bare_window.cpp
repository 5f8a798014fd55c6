// A bare Direct2D window: created hidden, one frame cleared and drawn, then shown; closes on
// WM_CLOSE. The baseline of studio_start_bench.

#include <d2d1.h>
#include <windows.h>

namespace {

// Quitting on WM_DESTROY ends the loop in WinMain. DefWindowProcW answers WM_CLOSE by destroying
// the window, which sends WM_DESTROY.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = L"nesk.bench.bare";
  RegisterClassW(&window_class);
  // A 365 x 436 topmost tool popup at 100, 100. Without WS_VISIBLE it stays hidden until
  // ShowWindow.
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"nesk.bench.bare", L"nesk bare window", WS_POPUP, 100,
                                100, 365, 436, nullptr, nullptr, instance, nullptr);
  ID2D1Factory* factory = nullptr;
  D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr, reinterpret_cast<void**>(&factory));
  ID2D1HwndRenderTarget* target = nullptr;
  // If the factory cannot be made there is no target, and the window is still shown, undrawn.
  if (factory != nullptr) {
    factory->CreateHwndRenderTarget(D2D1::RenderTargetProperties(), D2D1::HwndRenderTargetProperties(window, D2D1::SizeU(365, 436)),
                                    &target);
  }
  if (target != nullptr) {
    // The one frame is cleared and finished before the window is shown, so it appears already
    // drawn.
    target->BeginDraw();
    target->Clear(D2D1::ColorF(0.98f, 0.98f, 0.97f));
    target->EndDraw();
  }
  ShowWindow(window, SW_SHOW);
  MSG message;
  // GetMessageW returns 0 on WM_QUIT and -1 on error, and the > 0 test stops the loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The target is released before the factory that made it.
  if (target != nullptr) target->Release();
  if (factory != nullptr) factory->Release();
  return 0;
}
