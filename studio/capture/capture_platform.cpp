#include "studio/capture/capture_platform.h"

#include <cwchar>

#include "studio/capture/capture_enumeration.h"
#include "studio/capture/capture_exports.h"
#include "studio/capture/capture_hresult.h"
#include "studio/capture/capture_standin.h"
#include "studio/capture/capture_winrt.h"

namespace nesk::studio {
namespace {

bool is_capture_class(const wchar_t* class_name) {
  return std::wcscmp(class_name, GRAPHICS_CAPTURE_SESSION_CLASS) == 0 ||
         std::wcscmp(class_name, CAPTURE_FRAME_POOL_CLASS) == 0 ||
         std::wcscmp(class_name, GRAPHICS_CAPTURE_ITEM_CLASS) == 0;
}

// Whether the real capture service exists; asked each time (the apartment of the grab is up).
bool graphics_capture_registered() {
  core::ComPtr<IInspectable> factory;
  // Any result other than not-registered, failures included, counts as registered; the factory
  // obtained is released with the ComPtr.
  return winrt_activation_factory(GRAPHICS_CAPTURE_SESSION_CLASS, __uuidof(IInspectable), factory.put_void()) !=
         REGDB_E_CLASSNOTREG;
}

HRESULT system_activation_factory(const wchar_t* class_name, REFIID iid, void** factory) {
  const HRESULT result = winrt_activation_factory(class_name, iid, factory);
  // Other failures for capture classes, and every failure for other classes, reach the caller
  // unchanged.
  if (result == REGDB_E_CLASSNOTREG && is_capture_class(class_name)) {
    return standin_activation_factory(class_name, iid, factory);
  }
  return result;
}

HRESULT system_create_d3d11_device(ID3D11Device** device, ID3D11DeviceContext** context) {
  // BGRA support matches the BGRA textures that the readback converts. Null feature levels with a
  // count of 0 take the runtime's default list, and the chosen level is not returned.
  return D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr, 0,
                           D3D11_SDK_VERSION, device, nullptr, context);
}

core::Result<core::ComPtr<IInspectable>> system_create_direct3d_device(IDXGIDevice* device) {
  if (!graphics_capture_registered()) return standin_direct3d_device(device);
  core::Result<void*> found = find_export(L"d3d11.dll", "CreateDirect3D11DeviceFromDXGIDevice");
  if (!found) return found.error();
  const auto convert = export_cast<CreateDirect3D11DeviceFromDXGIDeviceFn>(found.value());
  core::ComPtr<IInspectable> converted;
  const HRESULT result = convert(device, converted.put());
  if (FAILED(result)) return hresult_error(result);
  return converted;
}

std::vector<MonitorInfo> system_monitors() {
  std::vector<MonitorInfo> monitors;
  EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

std::vector<WindowInfo> system_windows() {
  std::vector<WindowInfo> windows;
  EnumWindows(collect_window, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace

const CapturePlatform& system_capture_platform() {
  // A function-local static, built once on first use and shared by every grab that takes the
  // default platform.
  static const CapturePlatform platform{
      .winrt_initialize = winrt_initialize_multithreaded,
      .winrt_uninitialize = winrt_uninitialize,
      .activation_factory = system_activation_factory,
      .create_d3d11_device = system_create_d3d11_device,
      .create_direct3d_device = system_create_direct3d_device,
      .monitors = system_monitors,
      .cursor_position = [](POINT* point) { return GetCursorPos(point) != FALSE; },
      .windows = system_windows,
      .is_window = [](HWND window) { return IsWindow(window) != FALSE; },
      .window_display_affinity = [](HWND window, DWORD* affinity) {
        return GetWindowDisplayAffinity(window, affinity) != FALSE;
      },
  };
  return platform;
}

}  // namespace nesk::studio
