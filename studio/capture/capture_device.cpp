/*
 * Builds a grab's Direct3D 11 device step by step. It first asks the session factory whether
 * Windows Graphics Capture is supported, then creates the hardware device and context, then wraps
 * their DXGI device as the WinRT IDirect3DDevice that frame pools take. A failed HRESULT becomes
 * its system text, and a null pointer after a success becomes its own error.
 */
#include "studio/capture/capture_device.h"

#include "studio/capture/capture_hresult.h"

namespace nesk::studio {

core::Result<CaptureDevice> create_capture_device(const CapturePlatform& platform) {
  core::ComPtr<IGraphicsCaptureSessionStatics> statics;
  HRESULT result = platform.activation_factory(GRAPHICS_CAPTURE_SESSION_CLASS, __uuidof(IGraphicsCaptureSessionStatics),
                                               statics.put_void());
  if (FAILED(result)) return hresult_error(result);
  // A call that succeeds but leaves the pointer null is reported here rather than dereferenced on
  // the next line.
  if (!statics) return core::Error{"GraphicsCaptureSession factory returned no object", {}};
  boolean supported = false;
  result = statics->IsSupported(&supported);
  if (FAILED(result)) return hresult_error(result);
  if (!supported) return core::Error{"Windows Graphics Capture unavailable", {}};

  CaptureDevice device;
  result = platform.create_d3d11_device(device.device.put(), device.context.put());
  if (FAILED(result)) return hresult_error(result);
  if (!device.device) return core::Error{"D3D11 device", {}};

  core::ComPtr<IDXGIDevice> dxgi;
  result = device.device.as(dxgi);
  if (FAILED(result)) return hresult_error(result);
  if (!dxgi) return core::Error{"IDXGIDevice query returned no object", {}};

  core::Result<core::ComPtr<IInspectable>> converted = platform.create_direct3d_device(dxgi.get());
  if (!converted) return converted.error();
  if (!converted.value()) return core::Error{"CreateDirect3D11DeviceFromDXGIDevice returned no object", {}};
  result = converted.value().as(device.capture_device);
  if (FAILED(result)) return hresult_error(result);
  if (!device.capture_device) return core::Error{"IDirect3DDevice query returned no object", {}};

  // The context is checked last, after every other object is created. On this error the returned
  // record's pointers are released with it.
  if (!device.context) return core::Error{"D3D11 context", {}};
  return device;
}

}  // namespace nesk::studio
