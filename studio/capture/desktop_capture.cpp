/*
 * Grabs pictures through Windows Graphics Capture: the whole virtual desktop, composed from one
 * frame per monitor, or a single window. Both paths first enter a WinRT apartment, then get a
 * capture device and the capture-item interop from the platform. Each path turns a monitor or
 * window into a capture item, starts a session and reads its frame. For the desktop, every
 * monitor's session starts before any frame is read. The frames are then placed into a transparent
 * canvas covering the union of the monitor rectangles, and a lone monitor's frame is used as it
 * is.
 */
#include "studio/capture/desktop_capture.h"

#include <exception>
#include <limits>
#include <optional>
#include <vector>

#include "core/document/geometry.h"
#include "studio/capture/capture_apartment.h"
#include "studio/capture/capture_compose.h"
#include "studio/capture/capture_hresult.h"
#include "studio/capture/capture_readback.h"

namespace nesk::studio {
namespace {

// Fetches the interop through the GraphicsCaptureItem activation factory; a success code with a
// null object is still an error, so callers can dereference the result.
core::Result<core::ComPtr<IGraphicsCaptureItemInterop>> item_interop(const CapturePlatform& platform) {
  core::ComPtr<IGraphicsCaptureItemInterop> interop;
  const HRESULT result =
      platform.activation_factory(GRAPHICS_CAPTURE_ITEM_CLASS, __uuidof(IGraphicsCaptureItemInterop), interop.put_void());
  if (FAILED(result)) return hresult_error(result);
  if (!interop) return core::Error{"GraphicsCaptureItem factory returned no object", {}};
  return interop;
}

// Turns the outcome of CreateForMonitor or CreateForWindow into a result, treating success with no
// item as a failure.
core::Result<core::ComPtr<IGraphicsCaptureItem>> checked_item(HRESULT result, core::ComPtr<IGraphicsCaptureItem> item) {
  if (FAILED(result)) return hresult_error(result);
  if (!item) return core::Error{"Capture item missing", {}};
  return item;
}

// A picture of transparent black pixels (all four bytes 0), or absent when it cannot be held in
// memory. Failing here is an error value rather than an exception leaving the grab.
std::optional<core::Bitmap> transparent_picture(std::uint32_t width, std::uint32_t height) {
  // Multiplied in 64 bits so the product cannot wrap; e.g. 65536 by 65536 gives 2^32 pixels, which
  // the next check rejects where size_t is 32 bits.
  const std::uint64_t pixels = std::uint64_t{width} * height;
  // Rejects any size whose byte count at 4 bytes per pixel would not fit in size_t, before the
  // multiplication in size_t below.
  if (pixels > std::numeric_limits<std::size_t>::max() / 4) return std::nullopt;
  core::Bitmap picture;
  picture.width = width;
  picture.height = height;
  // An allocation failure is caught here and becomes an absent picture.
  try {
    picture.pixels.assign(static_cast<std::size_t>(pixels) * 4, 0);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return picture;
}

}  // namespace

core::Result<CaptureSession> start_monitor_session(const MonitorInfo& monitor, IGraphicsCaptureItemInterop* interop,
                                                   const CaptureDevice& device, bool cursor,
                                                   const CapturePlatform& platform) {
  core::ComPtr<IGraphicsCaptureItem> item;
  const HRESULT result = interop->CreateForMonitor(monitor.handle, __uuidof(IGraphicsCaptureItem), item.put_void());
  core::Result<core::ComPtr<IGraphicsCaptureItem>> checked = checked_item(result, std::move(item));
  if (!checked) return checked.error();
  return start_capture_session(device, std::move(checked.value()), cursor, platform);
}

core::Result<DesktopCapture> capture_desktop(bool cursor, const CapturePlatform& platform) {
  // Declared first, so it goes last: after the sessions, the interop and the device.
  core::Result<WinrtApartment> apartment = WinrtApartment::enter(platform);
  if (!apartment) return apartment.error();

  DesktopCapture capture;
  capture.monitors = platform.monitors();
  POINT cursor_point{0, 0};
  // A failed cursor query falls back to the origin.
  if (!platform.cursor_position(&cursor_point)) cursor_point = POINT{0, 0};
  capture.windows = platform.windows();

  core::IntRect bounds{0, 0, 0, 0};
  // The bounds grow monitor by monitor; e.g. {0, 0, 1920, 1080} and {1920, -200, 1280, 1024} give
  // {0, -200, 3200, 1280}.
  for (const MonitorInfo& monitor : capture.monitors) bounds = core::union_rect(bounds, monitor.rect);
  // No monitors or a zero-sized union ends the grab before any device is created.
  if (capture.monitors.empty() || bounds.width == 0 || bounds.height == 0) {
    return core::Error{"No active display", {}};
  }

  core::Result<CaptureDevice> device = create_capture_device(platform);
  if (!device) return device.error();
  core::Result<core::ComPtr<IGraphicsCaptureItemInterop>> interop = item_interop(platform);
  if (!interop) return interop.error();

  // Every session starts before any frame is read: all monitors show one moment. Sessions not
  // yet read are closed when this list goes, whatever way the grab ends.
  std::vector<CaptureSession> sessions;
  sessions.reserve(capture.monitors.size());
  for (const MonitorInfo& monitor : capture.monitors) {
    core::Result<CaptureSession> session =
        start_monitor_session(monitor, interop.value().get(), device.value(), cursor, platform);
    if (!session) return session.error();
    sessions.push_back(std::move(session.value()));
  }

  std::optional<core::Bitmap> picture;
  // With one monitor the frame becomes the picture directly, so no canvas is allocated and nothing
  // is copied.
  const bool single = capture.monitors.size() == 1;
  if (!single) {
    // The canvas spans the whole union, so any area no monitor covers stays transparent.
    std::optional<core::Bitmap> blank = transparent_picture(bounds.width, bounds.height);
    if (!blank) return core::Error{"Could not acquire a frame", {}};
    picture = std::move(blank);
  }
  for (std::size_t i = 0; i < capture.monitors.size(); ++i) {
    const MonitorInfo& monitor = capture.monitors[i];
    // Sessions are consumed in monitor order; each is moved out to read_frame, which closes it.
    core::Result<core::Bitmap> frame = read_frame(std::move(sessions[i]), device.value());
    if (!frame) return frame.error();
    // The frame must match the monitor rectangle recorded at the start, or placing it would
    // misalign the composition.
    if (frame.value().width != monitor.rect.width || frame.value().height != monitor.rect.height) {
      return core::Error{"Display layout changed during capture", {}};
    }
    if (single) {
      picture = std::move(frame.value());
    } else {
      // Offsets are taken from the union's top-left in 64 bits; e.g. a monitor at x = -1920 with
      // bounds.x = -1920 lands at column 0.
      place_frame(*picture, frame.value(), std::int64_t{monitor.rect.x} - bounds.x,
                  std::int64_t{monitor.rect.y} - bounds.y);
    }
  }
  if (!picture) return core::Error{"No display frame", {}};

  capture.image = std::make_shared<const core::Bitmap>(std::move(*picture));
  // Origin keeps the desktop coordinate of the picture's top-left, so adding it to a picture
  // position gives a desktop position.
  capture.origin = DesktopOrigin{bounds.x, bounds.y};
  capture.size = DesktopSize{bounds.width, bounds.height};
  // The cursor stays in desktop coordinates, not picture coordinates.
  capture.cursor = core::Point{static_cast<float>(cursor_point.x), static_cast<float>(cursor_point.y)};
  return capture;
}

// Checks that the window still exists and allows capture before creating any device, then runs the
// same device, interop, item, session and read chain for that one window.
core::Result<core::Bitmap> capture_window(HWND window, bool cursor, const CapturePlatform& platform) {
  core::Result<WinrtApartment> apartment = WinrtApartment::enter(platform);
  if (!apartment) return apartment.error();

  if (!platform.is_window(window)) return core::Error{"Window has closed", {}};
  DWORD affinity = 0;
  // A nonzero display affinity refuses the grab; when the affinity cannot be read, the capture
  // goes ahead.
  if (platform.window_display_affinity(window, &affinity) && affinity != 0) {
    return core::Error{"This window restricts screen capture", {}};
  }

  core::Result<CaptureDevice> device = create_capture_device(platform);
  if (!device) return device.error();
  core::Result<core::ComPtr<IGraphicsCaptureItemInterop>> interop = item_interop(platform);
  if (!interop) return interop.error();
  core::ComPtr<IGraphicsCaptureItem> item;
  const HRESULT result =
      interop.value()->CreateForWindow(window, __uuidof(IGraphicsCaptureItem), item.put_void());
  core::Result<core::ComPtr<IGraphicsCaptureItem>> checked = checked_item(result, std::move(item));
  if (!checked) return checked.error();
  core::Result<CaptureSession> session = start_capture_session(device.value(), std::move(checked.value()), cursor, platform);
  if (!session) return session.error();
  // No size check is made here: the picture takes whatever size the window's frame arrives at.
  return read_frame(std::move(session.value()), device.value());
}

}  // namespace nesk::studio
