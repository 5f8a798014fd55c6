#pragma once

#include <windows.h>

#include <cstdint>

#include "core/error.h"
#include "core/com_ptr.h"
#include "studio/capture/graphics_capture_abi.h"

// A stand-in for Windows Graphics Capture, used only where its classes are not registered (Wine,
// where this project is built and tested). It answers the same item, frame-pool, session and
// frame interfaces with the behaviour the capture relies on: a session delivers one frame when it
// starts, as a Direct3D 11 texture filled from a GDI copy of the monitor's or window's rectangle,
// with the cursor drawn in when the session's cursor flag is on. The frame arrives through the
// registered FrameArrived handler, so readback, composition, errors and clean-up run unchanged.
namespace nesk::studio {

// The activation factory of one of the three capture classes, asked for iid; REGDB_E_CLASSNOTREG
// for any other class.
HRESULT standin_activation_factory(const wchar_t* class_name, REFIID iid, void** factory);

// The surface of a frame over its texture, with one reference: IInspectable, and an
// IDirect3DDxgiInterfaceAccess that reaches the texture.
IInspectable* standin_surface(core::ComPtr<ID3D11Texture2D> texture);

// A texture a frame can hold: `width` × `height` BGRA pixels from `bgra` (rows of width * 4 bytes),
// readable by the shaders and copyable; the device's error when it cannot be made.
HRESULT create_frame_texture(ID3D11Device* device, std::uint32_t width, std::uint32_t height, const void* bgra,
                             core::ComPtr<ID3D11Texture2D>& texture);

// The WinRT Direct3D device over a DXGI device (in place of CreateDirect3D11DeviceFromDXGIDevice,
// which Wine lacks): an IDirect3DDevice whose IDirect3DDxgiInterfaceAccess reaches the device.
core::Result<core::ComPtr<IInspectable>> standin_direct3d_device(IDXGIDevice* device);

}  // namespace nesk::studio
