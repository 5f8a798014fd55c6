#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "core/error.h"
#include "core/com_ptr.h"
#include "studio/capture/capture_types.h"
#include "studio/capture/graphics_capture_abi.h"

namespace nesk::studio {

// Every system call of the capture that a test needs to script. The grabs take it as their last
// argument; the default is the real system.
struct CapturePlatform {
  // RoInitialize(RO_INIT_MULTITHREADED) and RoUninitialize.
  std::function<HRESULT()> winrt_initialize;
  std::function<void()> winrt_uninitialize;
  // RoGetActivationFactory for a runtime class, asking for iid.
  std::function<HRESULT(const wchar_t* class_name, REFIID iid, void** factory)> activation_factory;
  // D3D11CreateDevice with the capture's parameters; either out pointer may stay null.
  std::function<HRESULT(ID3D11Device** device, ID3D11DeviceContext** context)> create_d3d11_device;
  // CreateDirect3D11DeviceFromDXGIDevice; null inside a success means no object was returned.
  std::function<core::Result<core::ComPtr<IInspectable>>(IDXGIDevice* device)> create_direct3d_device;

  // EnumDisplayMonitors with collect_monitor.
  std::function<std::vector<MonitorInfo>()> monitors;
  // GetCursorPos; false when it failed.
  std::function<bool(POINT* point)> cursor_position;
  // EnumWindows with collect_window.
  std::function<std::vector<WindowInfo>()> windows;
  std::function<bool(HWND window)> is_window;
  // GetWindowDisplayAffinity; false when the call failed.
  std::function<bool(HWND window, DWORD* affinity)> window_display_affinity;
};

// The real system. Where the Windows Graphics Capture classes are not registered (Wine), their
// activation factories and the Direct3D device wrapper come from the stand-in capture layer.
const CapturePlatform& system_capture_platform();

}  // namespace nesk::studio
