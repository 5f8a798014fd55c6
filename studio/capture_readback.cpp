/*
 * Turns one started capture session into a CPU-side RGBA bitmap. read_taken_frame waits for the
 * session's frame signal, takes the next frame from the pool and reaches the Direct3D texture
 * behind its surface. It then copies that texture into a staging texture the CPU can map and
 * converts the visible rows from BGRA. read_frame closes the session whatever the outcome, after
 * the frame has been closed.
 */
#include "studio/capture_readback.h"

#include <algorithm>
#include <utility>

#include "studio/capture_hresult.h"
#include "studio/capture_pixels.h"

namespace nesk::studio {
namespace {

// Closes the frame (errors ignored) before its reference goes: the pool's only buffer returns.
struct TakenFrame {
  core::ComPtr<IDirect3D11CaptureFrame> frame;
  // Runs on every return after the frame is taken, error or not.
  ~TakenFrame() {
    core::ComPtr<IClosable> closable;
    if (frame && SUCCEEDED(frame.as(closable)) && closable) closable->Close();
  }
};

std::uint32_t clipped_extent(std::uint32_t texture, std::int32_t content) {
  // Negative content extents count as 0, and the result never exceeds the texture; e.g. texture
  // 1920 with content 1900 gives 1900, and content -5 gives 0.
  return std::min(texture, static_cast<std::uint32_t>(std::max(content, 0)));
}

core::Result<core::Bitmap> read_taken_frame(CaptureSession& session, const CaptureDevice& device) {
  // Waits up to FRAME_TIMEOUT; on a timeout the signal's own message is kept as detail.
  core::Status signalled = session.frame_signal.receive(FRAME_TIMEOUT);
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

  // The content size can be smaller than the texture; only that top-left part is converted.
  const std::uint32_t width = clipped_extent(description.Width, content.Width);
  const std::uint32_t height = clipped_extent(description.Height, content.Height);
  if (width == 0 || height == 0) return core::Error{"Empty frame", {}};

  // As large as the whole frame texture: CopyResource needs matching sizes.
  D3D11_TEXTURE2D_DESC staging_description = description;
  staging_description.Usage = D3D11_USAGE_STAGING;
  staging_description.BindFlags = 0;
  staging_description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  staging_description.MiscFlags = 0;
  core::ComPtr<ID3D11Texture2D> staging;
  result = device.device->CreateTexture2D(&staging_description, nullptr, staging.put());
  if (FAILED(result)) return hresult_error(result);
  if (!staging) return core::Error{"Readback texture", {}};

  // Copies the whole texture on the GPU; Map below, called without flags, waits until the copy is
  // done.
  device.context->CopyResource(staging.get(), texture.get());
  D3D11_MAPPED_SUBRESOURCE mapped{};
  result = device.context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped);
  if (FAILED(result)) return hresult_error(result);

  core::Bitmap picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(std::size_t{width} * height * 4);
  // RowPitch may exceed width times 4, so rows are read by pitch while the bitmap is packed at
  // width times 4.
  bgra_rows_to_rgba(static_cast<const std::uint8_t*>(mapped.pData), mapped.RowPitch, width, height,
                    picture.pixels.data());
  device.context->Unmap(staging.get(), 0);
  return picture;
}

}  // namespace

core::Result<core::Bitmap> read_frame(CaptureSession session, const CaptureDevice& device) {
  // The frame and textures go first (inside read_taken_frame), then the session is closed and
  // released here; the caller's moved-from record holds nothing.
  core::Result<core::Bitmap> picture = read_taken_frame(session, device);
  close_capture_session(session);
  return picture;
}

}  // namespace nesk::studio
