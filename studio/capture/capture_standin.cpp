/*
 * Answers the Windows Graphics Capture interfaces with local COM objects.
 * standin_activation_factory hands out factories for sessions, frame pools and items. The item
 * factory measures a monitor or window. The pool factory unwraps the ID3D11Device behind the WinRT
 * device. A pool makes sessions only for its own items. StartCapture grabs the screen, and deliver
 * turns the picture into a texture held as the pool's single buffered frame, then invokes the
 * registered handler on a joined thread. TryGetNextFrame hands that frame out once. The pool's
 * buffer, handler, token and closed flag are guarded by its mutex.
 */
#include "studio/capture/capture_standin.h"

#include <dwmapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <thread>
#include <vector>

#include "studio/capture/capture_com_object.h"
#include "studio/capture/capture_standin_grab.h"

namespace nesk::studio {
namespace {

// The object is closed (RO_E_CLOSED).
constexpr HRESULT CLOSED = static_cast<HRESULT>(0x80000013);

// Wraps a DXGI device as the WinRT device passed to CreateFreeThreaded; GetInterface forwards
// every query to the DXGI device, which is how the pool factory reaches its ID3D11Device.
class StandinDevice final : public ComObject<IDirect3DDevice, IDirect3DDxgiInterfaceAccess> {
 public:
  explicit StandinDevice(core::ComPtr<IDXGIDevice> dxgi) : dxgi_(std::move(dxgi)) {}

  HRESULT STDMETHODCALLTYPE Trim() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, void** object) override {
    return dxgi_->QueryInterface(iid, object);
  }

 private:
  core::ComPtr<IDXGIDevice> dxgi_;
};

// Reports capture as supported whenever a non-null pointer is given.
class StandinSessionStatics final : public ComObject<IGraphicsCaptureSessionStatics> {
 public:
  HRESULT STDMETHODCALLTYPE IsSupported(boolean* value) override {
    if (value == nullptr) return E_POINTER;
    *value = 1;
    return S_OK;
  }
};

// Its size is measured once, by the item factory; StartCapture measures the source again, so a
// window resized in between yields a grab of another size, which deliver crops or pads to the
// pool's size.
class StandinItem final : public ComObject<IGraphicsCaptureItem> {
 public:
  StandinItem(GrabSource source, SizeInt32 size) : source_(source), size_(size) {}

  const GrabSource& source() const { return source_; }

  HRESULT STDMETHODCALLTYPE get_DisplayName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Size(SizeInt32* value) override {
    if (value == nullptr) return E_POINTER;
    *value = size_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_Closed(IUnknown*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_Closed(EventRegistrationToken) override { return E_NOTIMPL; }

 private:
  GrabSource source_;
  SizeInt32 size_;
};

class StandinItemFactory final : public ComObject<IGraphicsCaptureItemInterop> {
 public:
  HRESULT STDMETHODCALLTYPE CreateForWindow(HWND window, REFIID iid, void** item) override {
    return create(GrabSource{nullptr, window}, iid, item);
  }
  HRESULT STDMETHODCALLTYPE CreateForMonitor(HMONITOR monitor, REFIID iid, void** item) override {
    return create(GrabSource{monitor, nullptr}, iid, item);
  }

 private:
  // A monitor or window that can no longer be measured gets E_INVALIDARG and no item; the caller's
  // reference comes from QueryInterface, so an unsupported iid leaves *item null.
  static HRESULT create(GrabSource source, REFIID iid, void** item) {
    if (item == nullptr) return E_POINTER;
    *item = nullptr;
    const std::optional<RECT> rect = source_rect(source);
    if (!rect) return E_INVALIDARG;
    auto created = core::ComPtr<StandinItem>::adopt(
        new StandinItem(source, SizeInt32{rect->right - rect->left, rect->bottom - rect->top}));
    return created->QueryInterface(iid, item);
  }
};

class StandinSurface final : public ComObject<IInspectable, IDirect3DDxgiInterfaceAccess> {
 public:
  explicit StandinSurface(core::ComPtr<ID3D11Texture2D> texture) : texture_(std::move(texture)) {}

  HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, void** object) override {
    return texture_->QueryInterface(iid, object);
  }

 private:
  core::ComPtr<ID3D11Texture2D> texture_;
};

// One delivered frame; Close drops the texture under the mutex, after which get_Surface answers
// CLOSED instead of a surface.
class StandinFrame final : public ComObject<IDirect3D11CaptureFrame, IClosable> {
 public:
  StandinFrame(core::ComPtr<ID3D11Texture2D> texture, SizeInt32 content) : texture_(std::move(texture)), content_(content) {}

  HRESULT STDMETHODCALLTYPE get_Surface(IInspectable** value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    std::lock_guard lock(mutex_);
    if (!texture_) return CLOSED;
    *value = standin_surface(texture_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SystemRelativeTime(std::int64_t* value) override {
    if (value == nullptr) return E_POINTER;
    *value = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ContentSize(SizeInt32* value) override {
    if (value == nullptr) return E_POINTER;
    *value = content_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    std::lock_guard lock(mutex_);
    texture_.reset();
    return S_OK;
  }

 private:
  std::mutex mutex_;
  core::ComPtr<ID3D11Texture2D> texture_;
  SizeInt32 content_;
};

class StandinFramePool final : public ComObject<IDirect3D11CaptureFramePool, IClosable> {
 public:
  StandinFramePool(core::ComPtr<ID3D11Device> device, SizeInt32 size) : device_(std::move(device)), size_(size) {}

  HRESULT STDMETHODCALLTYPE Recreate(IDirect3DDevice*, std::int32_t, std::int32_t, SizeInt32) override {
    return E_NOTIMPL;
  }
  // Hands the buffered frame out once: detach leaves the buffer empty, so a second call before the
  // next delivery gives null with S_OK, and after Close it gives null with CLOSED.
  HRESULT STDMETHODCALLTYPE TryGetNextFrame(IDirect3D11CaptureFrame** frame) override {
    if (frame == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    *frame = closed_ ? nullptr : buffered_.detach();
    return closed_ ? CLOSED : S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_FrameArrived(IFrameArrivedHandler* handler, EventRegistrationToken* token) override {
    if (handler == nullptr || token == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    if (closed_) return CLOSED;
    // Only one handler is kept, so a second registration replaces the first; tokens count up from
    // 1.
    handler_ = core::ComPtr<IFrameArrivedHandler>::share(handler);
    token->value = ++last_token_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_FrameArrived(EventRegistrationToken token) override {
    // Declared before the lock, the removed handler is released only after the mutex is unlocked;
    // only the latest token removes anything, any other is accepted and ignored.
    core::ComPtr<IFrameArrivedHandler> removed;
    std::lock_guard lock(mutex_);
    if (token.value == last_token_) removed = std::move(handler_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateCaptureSession(IGraphicsCaptureItem* item, IGraphicsCaptureSession** session) override;
  HRESULT STDMETHODCALLTYPE get_DispatcherQueue(IInspectable** queue) override {
    if (queue == nullptr) return E_POINTER;
    *queue = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    // Frame and handler leave the pool under the lock but are released after it is unlocked, since
    // these locals outlive the lock_guard; later deliveries and registrations answer CLOSED.
    core::ComPtr<IDirect3D11CaptureFrame> frame;
    core::ComPtr<IFrameArrivedHandler> handler;
    std::lock_guard lock(mutex_);
    closed_ = true;
    frame = std::move(buffered_);
    handler = std::move(handler_);
    return S_OK;
  }

  // Takes a grabbed picture into the pool's one buffer (as large as the pool's size, the rest
  // black) and raises FrameArrived.
  HRESULT deliver(const GrabbedPixels& grabbed) {
    if (size_.Width <= 0 || size_.Height <= 0) return E_INVALIDARG;
    const auto width = static_cast<std::uint32_t>(size_.Width);
    const auto height = static_cast<std::uint32_t>(size_.Height);
    std::vector<std::uint8_t> buffer(std::size_t{width} * height * 4, 0);
    // Example: a 1920×1080 pool and a 1000×500 grab copy 500 rows of 4000 bytes into rows of 7680
    // bytes; everything else stays zero, and the frame's content size is 1000×500.
    const std::uint32_t copy_width = std::min(width, grabbed.width);
    for (std::uint32_t row = 0; row < std::min(height, grabbed.height); ++row) {
      std::memcpy(buffer.data() + std::size_t{row} * width * 4,
                  grabbed.bgra.data() + std::size_t{row} * grabbed.width * 4, std::size_t{copy_width} * 4);
    }
    core::ComPtr<ID3D11Texture2D> texture;
    const HRESULT created = create_frame_texture(device_.get(), width, height, buffer.data(), texture);
    if (FAILED(created)) return created;
    const SizeInt32 content{static_cast<std::int32_t>(grabbed.width), static_cast<std::int32_t>(grabbed.height)};
    core::ComPtr<IFrameArrivedHandler> handler;
    {
      std::lock_guard lock(mutex_);
      // The closed check runs after the texture is built, under the lock, so a pool closed
      // meanwhile stores no frame.
      if (closed_) return CLOSED;
      buffered_ = core::ComPtr<IDirect3D11CaptureFrame>::adopt(new StandinFrame(std::move(texture), content));
      handler = handler_;
    }
    // Like the real free-threaded pool: the event arrives on another thread.
    if (handler) std::thread([&] { handler->Invoke(this, nullptr); }).join();
    return S_OK;
  }

 private:
  core::ComPtr<ID3D11Device> device_;
  SizeInt32 size_;
  std::mutex mutex_;
  bool closed_ = false;
  core::ComPtr<IDirect3D11CaptureFrame> buffered_;
  core::ComPtr<IFrameArrivedHandler> handler_;
  std::int64_t last_token_ = 0;
};

class StandinSession final : public ComObject<IGraphicsCaptureSession, IGraphicsCaptureSession2, IClosable> {
 public:
  StandinSession(core::ComPtr<StandinFramePool> pool, GrabSource source) : pool_(std::move(pool)), source_(source) {}

  HRESULT STDMETHODCALLTYPE StartCapture() override {
    // The whole capture happens here: the source is measured again, grabbed with the current
    // cursor flag and delivered at once, so a session produces exactly one frame per StartCapture.
    if (closed_) return CLOSED;
    const std::optional<RECT> rect = source_rect(source_);
    if (!rect) return E_INVALIDARG;
    std::optional<GrabbedPixels> grabbed = grab_screen_rect(*rect, cursor_);
    if (!grabbed) return E_FAIL;
    return pool_->deliver(*grabbed);
  }
  HRESULT STDMETHODCALLTYPE get_IsCursorCaptureEnabled(boolean* value) override {
    if (value == nullptr) return E_POINTER;
    *value = cursor_ ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsCursorCaptureEnabled(boolean value) override {
    cursor_ = value != 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    closed_ = true;
    return S_OK;
  }

 private:
  core::ComPtr<StandinFramePool> pool_;
  GrabSource source_;
  bool cursor_ = true;  // the system's default
  bool closed_ = false;
};

HRESULT STDMETHODCALLTYPE StandinFramePool::CreateCaptureSession(IGraphicsCaptureItem* item,
                                                                 IGraphicsCaptureSession** session) {
  if (item == nullptr || session == nullptr) return E_POINTER;
  *session = nullptr;
  // Items of this layer only: the real service and the stand-in are never mixed in one process.
  auto* standin_item = dynamic_cast<StandinItem*>(item);
  if (standin_item == nullptr) return E_INVALIDARG;
  *session = new StandinSession(core::ComPtr<StandinFramePool>::share(this), standin_item->source());
  return S_OK;
}

class StandinFramePoolFactory final : public ComObject<IDirect3D11CaptureFramePoolStatics2> {
 public:
  HRESULT STDMETHODCALLTYPE CreateFreeThreaded(IDirect3DDevice* device, std::int32_t pixel_format,
                                               std::int32_t buffers, SizeInt32 size,
                                               IDirect3D11CaptureFramePool** pool) override {
    if (device == nullptr || pool == nullptr) return E_POINTER;
    *pool = nullptr;
    // Only the B8G8R8A8 format and at least one buffer are accepted; more buffers pass, but the
    // pool holds a single frame either way.
    if (pixel_format != PIXEL_FORMAT_B8G8R8A8 || buffers < 1 || size.Width <= 0 || size.Height <= 0) {
      return E_INVALIDARG;
    }
    // The device must answer IDirect3DDxgiInterfaceAccess, as StandinDevice does, to reach the
    // ID3D11Device that frame textures are made on.
    core::ComPtr<IDirect3DDxgiInterfaceAccess> access;
    HRESULT result = device->QueryInterface(__uuidof(IDirect3DDxgiInterfaceAccess), access.put_void());
    if (FAILED(result)) return result;
    core::ComPtr<ID3D11Device> d3d;
    result = access->GetInterface(__uuidof(ID3D11Device), d3d.put_void());
    if (FAILED(result)) return result;
    *pool = new StandinFramePool(std::move(d3d), size);
    return S_OK;
  }
};

}  // namespace

IInspectable* standin_surface(core::ComPtr<ID3D11Texture2D> texture) {
  return static_cast<IInspectable*>(new StandinSurface(std::move(texture)));
}

HRESULT create_frame_texture(ID3D11Device* device, std::uint32_t width, std::uint32_t height, const void* bgra,
                             core::ComPtr<ID3D11Texture2D>& texture) {
  D3D11_TEXTURE2D_DESC description{};
  description.Width = width;
  description.Height = height;
  description.MipLevels = 1;
  description.ArraySize = 1;
  description.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
  description.SampleDesc.Count = 1;
  description.Usage = D3D11_USAGE_DEFAULT;
  description.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  // Row pitch is width * 4 bytes for tightly packed BGRA rows; the slice pitch is unused for a 2D
  // texture.
  const D3D11_SUBRESOURCE_DATA data{bgra, width * 4, 0};
  return device->CreateTexture2D(&description, &data, texture.put());
}

HRESULT standin_activation_factory(const wchar_t* class_name, REFIID iid, void** factory) {
  if (factory == nullptr) return E_POINTER;
  *factory = nullptr;
  core::ComPtr<IUnknown> created;
  // Each call makes a fresh factory object; whether it supports iid is left to QueryInterface,
  // whose result is returned as is.
  if (std::wcscmp(class_name, GRAPHICS_CAPTURE_SESSION_CLASS) == 0) {
    created = core::ComPtr<IUnknown>::adopt(static_cast<IGraphicsCaptureSessionStatics*>(new StandinSessionStatics));
  } else if (std::wcscmp(class_name, CAPTURE_FRAME_POOL_CLASS) == 0) {
    created = core::ComPtr<IUnknown>::adopt(static_cast<IDirect3D11CaptureFramePoolStatics2*>(new StandinFramePoolFactory));
  } else if (std::wcscmp(class_name, GRAPHICS_CAPTURE_ITEM_CLASS) == 0) {
    created = core::ComPtr<IUnknown>::adopt(static_cast<IGraphicsCaptureItemInterop*>(new StandinItemFactory));
  } else {
    return REGDB_E_CLASSNOTREG;
  }
  return created->QueryInterface(iid, factory);
}

core::Result<core::ComPtr<IInspectable>> standin_direct3d_device(IDXGIDevice* device) {
  // Only a null device fails; the wrapper shares the DXGI device rather than taking it over.
  if (device == nullptr) return core::Error{"Direct3D device missing", {}};
  return core::ComPtr<IInspectable>::adopt(
      static_cast<IDirect3DDevice*>(new StandinDevice(core::ComPtr<IDXGIDevice>::share(device))));
}

}  // namespace nesk::studio
