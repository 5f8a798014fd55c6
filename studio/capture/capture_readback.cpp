/*
 * Reads one captured frame back to the CPU. It waits for the frame signal, takes the pool's frame,
 * reaches its D3D11 texture, copies it to a staging texture, maps it and converts the visible area
 * to packed RGBA. Guards close the frame and unmap the texture on every return before read_frame
 * closes the session.
 */
#include "studio/capture/capture_readback.h"

#include <algorithm>
#include <new>
#include <utility>

#include "studio/capture/capture_hresult.h"
#include "studio/capture/capture_pixels.h"

namespace nesk::studio {
namespace {

// Closes the frame (errors ignored) before its reference goes: the pool's only buffer returns.
struct TakenFrame {
  core::ComPtr<IDirect3D11CaptureFrame> frame;
  ~TakenFrame() { close_capture_object(frame); }
};

// Unmaps the staging texture on every way out, an exception included.
struct MappedTexture {
  ID3D11DeviceContext* context;
  ID3D11Texture2D* texture = nullptr;
  D3D11_MAPPED_SUBRESOURCE data{};
  explicit MappedTexture(ID3D11DeviceContext* mapping_context) : context(mapping_context) {}
  MappedTexture(const MappedTexture&) = delete;
  MappedTexture& operator=(const MappedTexture&) = delete;
  ~MappedTexture() {
    if (texture != nullptr) context->Unmap(texture, 0);
  }
};

// Clamps a content size, which may be negative or larger than the texture, to the texture: a 1920
// texture with content 2000 gives 1920, and content -5 gives 0.
std::uint32_t clipped_extent(std::uint32_t texture, std::int32_t content) {
  return std::min(texture, static_cast<std::uint32_t>(std::max(content, 0)));
}

core::Result<core::Bitmap> read_taken_frame(CaptureSession& session, const CaptureDevice& device) {
  core::Status signalled = session.frame_signal.receive(FRAME_TIMEOUT);
  // The channel's error text is kept as detail under a fixed message; a timeout means no frame
  // arrived within FRAME_TIMEOUT.
  if (!signalled) return core::Error{"No frame received from Windows", {signalled.error().full_text()}};

  TakenFrame taken;
  HRESULT result = session.frame_pool->TryGetNextFrame(taken.frame.put());
  if (FAILED(result)) return hresult_error(result);
  if (!taken.frame) return core::Error{"TryGetNextFrame returned no frame", {}};

  SizeInt32 content{};
  result = taken.frame->get_ContentSize(&content);
  if (FAILED(result)) return hresult_error(result);
  core::ComPtr<IInspectable> surface;
  result = taken.frame->get_Surface(surface.put());
  if (FAILED(result)) return hresult_error(result);
  if (!surface) return core::Error{"Frame surface missing", {}};

  core::ComPtr<IDirect3DDxgiInterfaceAccess> access;
  result = surface.as(access);
  if (FAILED(result)) return hresult_error(result);
  if (!access) return core::Error{"IDirect3DDxgiInterfaceAccess query returned no object", {}};
  core::ComPtr<ID3D11Texture2D> texture;
  result = access->GetInterface(__uuidof(ID3D11Texture2D), texture.put_void());
  if (FAILED(result)) return hresult_error(result);
  if (!texture) return core::Error{"Frame texture missing", {}};
  D3D11_TEXTURE2D_DESC description{};
  texture->GetDesc(&description);

  // Only the top-left content area is read; texture columns beyond width and rows beyond height
  // are skipped.
  const std::uint32_t width = clipped_extent(description.Width, content.Width);
  const std::uint32_t height = clipped_extent(description.Height, content.Height);
  if (width == 0 || height == 0) return core::Error{"Empty frame", {}};

  // As large as the whole frame texture: CopyResource needs matching sizes.
  D3D11_TEXTURE2D_DESC staging_description = description;
  // The staging texture keeps the source's size, format and mip layout. Staging usage with CPU
  // read access and no bind or misc flags is what mapping for reading requires.
  staging_description.Usage = D3D11_USAGE_STAGING;
  staging_description.BindFlags = 0;
  staging_description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  staging_description.MiscFlags = 0;
  core::ComPtr<ID3D11Texture2D> staging;
  result = device.device->CreateTexture2D(&staging_description, nullptr, staging.put());
  if (FAILED(result)) return hresult_error(result);
  if (!staging) return core::Error{"Readback texture", {}};

  // CopyResource is queued on the context; Map without flags waits until the copy has finished
  // before returning the data.
  device.context->CopyResource(staging.get(), texture.get());
  MappedTexture mapped(device.context.get());
  result = device.context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped.data);
  if (FAILED(result)) return hresult_error(result);
  // The texture is recorded only after Map succeeded, so a failed Map is never followed by an
  // Unmap.
  mapped.texture = staging.get();

  core::Bitmap picture;
  picture.width = width;
  picture.height = height;
  try {
    picture.pixels.resize(std::size_t{width} * height * 4);
  } catch (const std::bad_alloc&) {
    // A frame of several 4K monitors may not fit; everything taken so far is released.
    return core::Error{"Not enough memory for the frame", {}};
  }
  // RowPitch can exceed width * 4 because of GPU row alignment. The converter steps source rows by
  // the pitch and writes rows of exactly width * 4 bytes.
  bgra_rows_to_rgba(static_cast<const std::uint8_t*>(mapped.data.pData), mapped.data.RowPitch, width, height,
                    picture.pixels.data());
  return picture;
}

}  // namespace

core::Result<core::Bitmap> read_frame(CaptureSession session, const CaptureDevice& device) {
  // The frame and textures go first (inside read_taken_frame), then the session is closed and
  // released here; the caller's moved-from record holds nothing.
  core::Result<core::Bitmap> picture = read_taken_frame(session, device);
  // The session is closed whether or not reading succeeded, and only after read_taken_frame's
  // guards have run.
  close_capture_session(session);
  return picture;
}

}  // namespace nesk::studio
