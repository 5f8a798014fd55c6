/*
 * Stands in for the platform's graphics capture API in tests. FakeCapture fills a table of
 * platform functions with lambdas that read its public script fields and bump its counters.
 * activation_factory hands out factories for three class names. The item interop builds items from
 * the script entry keyed by the window or monitor handle. The pool factory makes a free-threaded
 * pool, and the pool makes sessions tied to an item's script. Starting a session makes the pool
 * buffer a patterned frame and invoke the registered handler from other threads. Every fake holds
 * a raw pointer back to its FakeCapture, so the FakeCapture must outlive them.
 */
#include "support/fake_capture.h"

#include <mutex>
#include <thread>

#include "studio/capture/capture_com_object.h"
#include "studio/capture/capture_standin.h"
#include "studio/capture/graphics_capture_abi.h"

namespace nesk::testing {
namespace {

using namespace studio;  // the declared capture interfaces and their helpers

class FakeStatics final : public ComObject<IGraphicsCaptureSessionStatics> {
 public:
  explicit FakeStatics(FakeCapture* fake) : fake_(fake) {}
  HRESULT STDMETHODCALLTYPE IsSupported(boolean* value) override {
    *value = fake_->supported ? 1 : 0;
    return fake_->supported_result;
  }

 private:
  FakeCapture* fake_;
};

class FakeItem final : public ComObject<IGraphicsCaptureItem> {
 public:
  explicit FakeItem(FakeItemScript script) : script_(script) {}
  // A session copies this script, so each session follows its own item's script.
  const FakeItemScript& script() const { return script_; }

  HRESULT STDMETHODCALLTYPE get_DisplayName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Size(SizeInt32* value) override {
    *value = SizeInt32{script_.item_width, script_.item_height};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_Closed(IUnknown*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_Closed(EventRegistrationToken) override { return E_NOTIMPL; }

 private:
  FakeItemScript script_;
};

class FakeInterop final : public ComObject<IGraphicsCaptureItemInterop> {
 public:
  explicit FakeInterop(FakeCapture* fake) : fake_(fake) {}
  HRESULT STDMETHODCALLTYPE CreateForWindow(HWND window, REFIID iid, void** item) override {
    return create(reinterpret_cast<std::uintptr_t>(window), iid, item);
  }
  HRESULT STDMETHODCALLTYPE CreateForMonitor(HMONITOR monitor, REFIID iid, void** item) override {
    return create(reinterpret_cast<std::uintptr_t>(monitor), iid, item);
  }

 private:
  // Windows and monitors share one items table keyed by handle value. An unknown handle is
  // E_INVALIDARG. A scripted failure comes next. item_missing reports success with a null item.
  // Only a created item is counted.
  HRESULT create(std::uintptr_t handle, REFIID iid, void** item) {
    *item = nullptr;
    const auto found = fake_->items.find(handle);
    if (found == fake_->items.end()) return E_INVALIDARG;
    if (FAILED(found->second.create_result)) return found->second.create_result;
    if (found->second.item_missing) return S_OK;
    ++fake_->items_created;
    auto created = core::ComPtr<FakeItem>::adopt(new FakeItem(found->second));
    return created->QueryInterface(iid, item);
  }
  FakeCapture* fake_;
};

class FakeFrame final : public ComObject<IDirect3D11CaptureFrame, IClosable> {
 public:
  FakeFrame(FakeCapture* fake, core::ComPtr<ID3D11Texture2D> texture, SizeInt32 content)
      : fake_(fake), texture_(std::move(texture)), content_(content) {}
  HRESULT STDMETHODCALLTYPE get_Surface(IInspectable** value) override {
    *value = standin_surface(texture_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SystemRelativeTime(std::int64_t* value) override {
    *value = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ContentSize(SizeInt32* value) override {
    *value = content_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    ++fake_->frames_closed;
    return S_OK;
  }

 private:
  FakeCapture* fake_;
  core::ComPtr<ID3D11Texture2D> texture_;
  SizeInt32 content_;
};

core::ComPtr<ID3D11Texture2D> pattern_texture(ID3D11Device* device, const FakeItemScript& script) {
  // Four bytes per pixel in row-major order. In a 4-pixel-wide texture, pixel (2, 1) starts at
  // byte (1 * 4 + 2) * 4 = 24.
  std::vector<std::uint8_t> bytes(std::size_t{script.texture_width} * script.texture_height * 4);
  for (std::uint32_t y = 0; y < script.texture_height; ++y) {
    for (std::uint32_t x = 0; x < script.texture_width; ++x) {
      const auto pixel = fake_pattern(script.seed, x, y);
      std::copy(pixel.begin(), pixel.end(), bytes.begin() + (std::size_t{y} * script.texture_width + x) * 4);
    }
  }
  core::ComPtr<ID3D11Texture2D> texture;
  (void)create_frame_texture(device, script.texture_width, script.texture_height, bytes.data(), texture);
  return texture;
}

class FakePool final : public ComObject<IDirect3D11CaptureFramePool, IClosable> {
 public:
  explicit FakePool(FakeCapture* fake) : fake_(fake) {}

  HRESULT STDMETHODCALLTYPE Recreate(IDirect3DDevice*, std::int32_t, std::int32_t, SizeInt32) override {
    return E_NOTIMPL;
  }
  // A take is counted whether or not a frame is buffered. detach passes the buffered frame, or
  // null, to the caller.
  HRESULT STDMETHODCALLTYPE TryGetNextFrame(IDirect3D11CaptureFrame** frame) override {
    ++fake_->frames_taken;
    std::lock_guard lock(mutex_);
    *frame = buffered_.detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_FrameArrived(IFrameArrivedHandler* handler, EventRegistrationToken* token) override {
    std::lock_guard lock(mutex_);
    handler_ = core::ComPtr<IFrameArrivedHandler>::share(handler);
    // The pool hands out one fixed token. Only removal with that token counts and releases the
    // handler.
    token->value = 41;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_FrameArrived(EventRegistrationToken token) override {
    // Declared before the lock, so the released handler is destroyed after the mutex is unlocked.
    // Close uses the same order for its handler and frame.
    core::ComPtr<IFrameArrivedHandler> removed;
    std::lock_guard lock(mutex_);
    if (token.value == 41) {
      ++fake_->handlers_removed;
      removed = std::move(handler_);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateCaptureSession(IGraphicsCaptureItem* item, IGraphicsCaptureSession** session) override;
  HRESULT STDMETHODCALLTYPE get_DispatcherQueue(IInspectable** queue) override {
    *queue = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    ++fake_->pools_closed;
    core::ComPtr<IFrameArrivedHandler> handler;
    core::ComPtr<IDirect3D11CaptureFrame> frame;
    std::lock_guard lock(mutex_);
    handler = std::move(handler_);
    frame = std::move(buffered_);
    return S_OK;
  }

  // Buffers the script's frame and calls the handler as often as scripted, from other threads.
  void arrive(const FakeItemScript& script) {
    core::ComPtr<IFrameArrivedHandler> handler;
    {
      std::lock_guard lock(mutex_);
      // drop_handler releases the handler and delivers nothing, which simulates a pool that stops
      // calling back.
      if (script.drop_handler) {
        handler_.reset();
        return;
      }
      if (!script.frame_missing) {
        buffered_ = core::ComPtr<IDirect3D11CaptureFrame>::adopt(
            new FakeFrame(fake_, pattern_texture(fake_->device(), script),
                          SizeInt32{script.content_width, script.content_height}));
      }
      // The handler is copied under the lock but invoked outside it, so a handler that calls back
      // into the pool cannot deadlock on the mutex.
      handler = handler_;
    }
    for (int i = 0; i < script.arrivals; ++i) {
      // Each arrival runs on a fresh thread and is joined at once. The calls come from other
      // threads, one after another, and the by-reference capture stays valid.
      std::thread([&] { handler->Invoke(this, nullptr); }).join();
    }
  }

 private:
  FakeCapture* fake_;
  std::mutex mutex_;
  core::ComPtr<IFrameArrivedHandler> handler_;
  core::ComPtr<IDirect3D11CaptureFrame> buffered_;
};

class FakeSession final : public ComObject<IGraphicsCaptureSession, IGraphicsCaptureSession2, IClosable> {
 public:
  FakeSession(FakeCapture* fake, core::ComPtr<FakePool> pool, FakeItemScript script)
      : fake_(fake), pool_(std::move(pool)), script_(script) {}

  HRESULT STDMETHODCALLTYPE StartCapture() override {
    if (FAILED(script_.start_result)) return script_.start_result;
    ++fake_->sessions_started;
    // A started session delivers its frames synchronously, before StartCapture returns.
    pool_->arrive(script_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsCursorCaptureEnabled(boolean* value) override {
    *value = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsCursorCaptureEnabled(boolean value) override {
    // Each write of the cursor setting is logged in order.
    fake_->cursor_flags.push_back(value != 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    ++fake_->sessions_closed;
    return S_OK;
  }

 private:
  // A system without the cursor setting lacks the second interface.
  void* find_interface(REFIID iid) override {
    // Hiding the second interface makes a query for it fail, as on a system without the cursor
    // setting.
    if (iid == __uuidof(IGraphicsCaptureSession2) && !script_.cursor_interface) return nullptr;
    return ComObject::find_interface(iid);
  }
  FakeCapture* fake_;
  core::ComPtr<FakePool> pool_;
  FakeItemScript script_;
};

HRESULT STDMETHODCALLTYPE FakePool::CreateCaptureSession(IGraphicsCaptureItem* item, IGraphicsCaptureSession** session) {
  // Only items made by FakeInterop carry a script. Any other item is refused.
  auto* fake_item = dynamic_cast<FakeItem*>(item);
  if (fake_item == nullptr) return E_INVALIDARG;
  *session = new FakeSession(fake_, core::ComPtr<FakePool>::share(this), fake_item->script());
  return S_OK;
}

class FakePoolStatics final : public ComObject<IDirect3D11CaptureFramePoolStatics2> {
 public:
  explicit FakePoolStatics(FakeCapture* fake) : fake_(fake) {}
  HRESULT STDMETHODCALLTYPE CreateFreeThreaded(IDirect3DDevice* device, std::int32_t pixel_format, std::int32_t buffers,
                                               SizeInt32 size, IDirect3D11CaptureFramePool** pool) override {
    *pool = nullptr;
    // Only the exact setup is accepted: a device, B8G8R8A8, one buffer and a positive size.
    // Anything else gets E_INVALIDARG and a null pool.
    if (device == nullptr || pixel_format != PIXEL_FORMAT_B8G8R8A8 || buffers != 1 || size.Width <= 0 ||
        size.Height <= 0) {
      return E_INVALIDARG;
    }
    *pool = new FakePool(fake_);
    return S_OK;
  }

 private:
  FakeCapture* fake_;
};

}  // namespace

// Item size, texture size and content size all match, so a sized script describes a frame that
// fills its item exactly.
FakeItemScript FakeItemScript::sized(std::uint32_t width, std::uint32_t height, std::uint8_t seed) {
  FakeItemScript script;
  script.item_width = static_cast<std::int32_t>(width);
  script.item_height = static_cast<std::int32_t>(height);
  script.texture_width = width;
  script.texture_height = height;
  script.content_width = static_cast<std::int32_t>(width);
  script.content_height = static_cast<std::int32_t>(height);
  script.seed = seed;
  return script;
}

// Each channel wraps to 8 bits. With seed 0 at x 1, y 2 the bytes are 11, 11 ^ 2 = 9, 15 and 27.
std::array<std::uint8_t, 4> fake_pattern(std::uint8_t seed, std::uint32_t x, std::uint32_t y) {
  return {static_cast<std::uint8_t>(x * 5 + y * 3 + seed), static_cast<std::uint8_t>((x * 11) ^ (y + seed)),
          static_cast<std::uint8_t>(y * 7 + 1 + seed), static_cast<std::uint8_t>(x + y * 13 + seed)};
}

namespace {

// One real device for the whole test program: creating one takes a noticeable time under Wine.
core::ComPtr<ID3D11Device> shared_device() {
  // The static is initialised once, on first use, and then shared by every FakeCapture. If
  // creation failed, the pointer stays empty.
  static const core::ComPtr<ID3D11Device> device = [] {
    core::ComPtr<ID3D11Device> created;
    D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr, 0,
                      D3D11_SDK_VERSION, created.put(), nullptr, nullptr);
    return created;
  }();
  return device;
}

}  // namespace

FakeCapture::FakeCapture() : device_(shared_device()) {
  // The lambdas capture this. The platform table may be called only while this FakeCapture lives.
  platform_.winrt_initialize = [this] {
    ++initialize_calls;
    return initialize_result;
  };
  platform_.winrt_uninitialize = [this] { ++uninitialize_calls; };
  platform_.activation_factory = [this](const wchar_t* class_name, REFIID iid, void** factory) {
    return activation_factory(class_name, iid, factory);
  };
  // A scripted failure comes first. device_missing leaves the device out untouched, and
  // context_missing does the same for the context. Either way the call reports success. The device
  // given out gets its own reference.
  platform_.create_d3d11_device = [this](ID3D11Device** out_device, ID3D11DeviceContext** out_context) -> HRESULT {
    if (FAILED(device_result)) return device_result;
    if (!device_missing) {
      device_->AddRef();
      *out_device = device_.get();
    }
    if (!context_missing) device_->GetImmediateContext(out_context);
    return S_OK;
  };
  platform_.create_direct3d_device = [this](IDXGIDevice* dxgi) -> core::Result<core::ComPtr<IInspectable>> {
    // A scripted error wins. conversion_missing returns success with an empty pointer.
    if (conversion_error) return *conversion_error;
    if (conversion_missing) return core::ComPtr<IInspectable>();
    // The device wrapper has nothing to script: the stand-in's serves.
    return standin_direct3d_device(dxgi);
  };
  platform_.monitors = [this] { return monitors; };
  platform_.cursor_position = [this](POINT* point) {
    // With no scripted cursor the query fails, and the point is left unwritten.
    if (!cursor) return false;
    *point = *cursor;
    return true;
  };
  platform_.windows = [this] { return windows; };
  platform_.is_window = [this](HWND) { return window_exists; };
  platform_.window_display_affinity = [this](HWND, DWORD* value) {
    if (!affinity) return false;
    *value = *affinity;
    return true;
  };
}

FakeCapture::~FakeCapture() = default;

HRESULT FakeCapture::activation_factory(const wchar_t* class_name, REFIID iid, void** factory) {
  *factory = nullptr;
  const std::wstring name = class_name;
  // Only a failing scripted result is returned. A success entry falls through to the normal path.
  if (const auto result = factory_results.find(name); result != factory_results.end() && FAILED(result->second)) {
    return result->second;
  }
  // A name flagged missing reports success with a null factory.
  if (factory_missing[name]) return S_OK;
  core::ComPtr<IUnknown> created;
  if (name == GRAPHICS_CAPTURE_SESSION_CLASS) {
    // The cast picks which interface's IUnknown the new object is held through.
    created = core::ComPtr<IUnknown>::adopt(static_cast<IGraphicsCaptureSessionStatics*>(new FakeStatics(this)));
  } else if (name == CAPTURE_FRAME_POOL_CLASS) {
    created = core::ComPtr<IUnknown>::adopt(static_cast<IDirect3D11CaptureFramePoolStatics2*>(new FakePoolStatics(this)));
  } else if (name == GRAPHICS_CAPTURE_ITEM_CLASS) {
    created = core::ComPtr<IUnknown>::adopt(static_cast<IGraphicsCaptureItemInterop*>(new FakeInterop(this)));
  } else {
    // Any other class name is reported as not registered.
    return REGDB_E_CLASSNOTREG;
  }
  return created->QueryInterface(iid, factory);
}

}  // namespace nesk::testing
