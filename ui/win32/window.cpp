#include "ui/win32/window.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <timeapi.h>

#include "core/unicode.h"
#include "ui/element/element.h"
#include "ui/win32/appearance.h"
#include "ui/win32/automation_site.h"
#include "ui/win32/hresult.h"
#include "ui/win32/input.h"

namespace nesk::ui::win32 {
namespace {

constexpr wchar_t kClassName[] = L"nesk.ui.window";
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT_PTR kRetryTimer = 2;

// The window object lives in the class's extra bytes rather than in GWLP_USERDATA, which stays
// free for whoever subclasses the window.
Window* from_handle(HWND window) { return reinterpret_cast<Window*>(GetWindowLongPtrW(window, 0)); }

core::Status register_class(WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = procedure;
  window_class.cbWndExtra = sizeof(Window*);
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClassName;
  if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return core::last_os_error();
  }
  return {};
}

struct Styles {
  DWORD style = 0;
  DWORD ex_style = 0;
};

Styles styles_for(const WindowOptions& o) {
  if (o.popup) return {WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW};
  Styles s;
  if (o.title_bar) {
    s.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    if (o.resizable) s.style |= WS_MAXIMIZEBOX;
  } else {
    s.style = WS_POPUP;
  }
  if (o.resizable) s.style |= WS_THICKFRAME;
  if (o.minimizable) s.style |= WS_MINIMIZEBOX;
  return s;
}

bool any_button(WPARAM wparam) { return (wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0; }

// The window's scale at a DPI, within the scales Windows offers (100 % to 500 %): whatever a
// system reports, nothing the window lays out or draws grows without bound.
float scale_at(unsigned dpi) { return static_cast<float>(std::clamp(dpi, 96u, 480u)) / 96.0f; }

LPCWSTR cursor_resource(Cursor cursor) {
  switch (cursor) {
    case Cursor::Hand: return IDC_HAND;
    case Cursor::Crosshair: return IDC_CROSS;
    case Cursor::Arrow: break;
  }
  return IDC_ARROW;
}

}  // namespace

Window::Window(const WindowOptions& options, WindowServices services, std::function<void()> destroyed)
    : options_(options), services_(services), destroyed_(std::move(destroyed)) {}

core::Result<std::unique_ptr<Window>> Window::create(const WindowOptions& options, const RootBuilder& builder,
                                                     WindowServices services, std::function<void()> destroyed) {
  if (core::Status registered = register_class(&Window::procedure); !registered) return registered.error();
  std::unique_ptr<Window> window(new Window(options, services, std::move(destroyed)));
  const Styles styles = styles_for(options);
  // The system picks a place and size for framed windows only; others get one of ours.
  const bool framed = options.title_bar && !options.popup;
  const ScreenRect fallback = framed ? ScreenRect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT}
                                     : ScreenRect{CW_USEDEFAULT, CW_USEDEFAULT, 800, 600};
  const ScreenRect bounds = options.bounds.value_or(fallback);
  const HWND handle = CreateWindowExW(styles.ex_style, kClassName, core::to_wide(options.title).c_str(), styles.style,
                                      bounds.x, bounds.y, bounds.width, bounds.height, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), window.get());
  if (handle == nullptr) return core::last_os_error();
  window->scale_ = scale_at(services.monitors->window_dpi(handle));
  window->lifecycle_.set_appearance(system_appearance());

  WindowCore::RenderRoot root = builder ? builder(*window) : WindowCore::RenderRoot{};
  if (!root) root = [](RenderContext&) { return div(); };
  window->core_.emplace(std::move(root), *services.text, options.text, *services.globals);
  window->core_->resize(window->client_size_logical(), window->scale_);
  Window* self = window.get();
  window->automation_ = std::make_unique<AutomationBridge>(
      handle, *window->core_, [self] { return self->scale_; }, [self] { self->schedule_frame(); });
  for (ViewId view : window->watch_later_) window->core_->watch(*services.views, view);
  window->watch_later_.clear();

  if (options.show) {
    // The first frame is in the window before it appears: no blank flash, and the capture
    // window shows the frozen desktop from its first moment.
    window->draw();
    ShowWindow(handle, options.activate ? SW_SHOW : SW_SHOWNA);
  }
  return window;
}

Window::~Window() {
  if (window_ != nullptr) DestroyWindow(window_);
}

std::chrono::milliseconds redraw_retry_delay(int failures) {
  if (failures <= 1) return std::chrono::milliseconds(0);
  const int doublings = std::min(failures - 2, 5);
  return std::min(std::chrono::milliseconds(50 << doublings), std::chrono::milliseconds(1000));
}

void Window::watch(ViewId view) {
  if (core_) {
    core_->watch(*services_.views, view);
  } else {
    watch_later_.push_back(view);
  }
}

void Window::request_frame() {
  if (!core_) return;
  core_->request_frame();
  schedule_frame();
}

void Window::close() {
  if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
}

void Window::schedule_frame() {
  if (window_ == nullptr || !core_ || invalidated_ || !core_->needs_frame()) return;
  // After a failed draw the next try waits for its retry timer rather than spinning on
  // WM_PAINT.
  if (retry_pending_) return;
  invalidated_ = true;
  InvalidateRect(window_, nullptr, FALSE);
}

void Window::draw_failed() {
  drop_target();
  core_->request_frame();
  ++failed_draws_;
  const std::chrono::milliseconds delay = redraw_retry_delay(failed_draws_);
  if (delay.count() == 0) return;  // a lost device: a new target at once
  retry_pending_ = true;
  SetTimer(window_, kRetryTimer, static_cast<UINT>(std::max<std::chrono::milliseconds::rep>(delay.count(), USER_TIMER_MINIMUM)),
           nullptr);
}

void Window::reset_failures() {
  failed_draws_ = 0;
  if (retry_pending_) KillTimer(window_, kRetryTimer);
  retry_pending_ = false;
}

Size Window::client_size_logical() const {
  RECT client{};
  GetClientRect(window_, &client);
  return {static_cast<float>(client.right - client.left) / scale_, static_cast<float>(client.bottom - client.top) / scale_};
}

void Window::drop_target() {
  bitmaps_ = {};
  target_.reset();
}

void Window::resized() {
  reset_failures();
  if (!core_) return;
  core_->resize(client_size_logical(), scale_);
  if (target_) {
    RECT client{};
    GetClientRect(window_, &client);
    target_->Resize(D2D1::SizeU(static_cast<UINT32>(client.right), static_cast<UINT32>(client.bottom)));
  }
  schedule_frame();
}

void Window::draw() {
  invalidated_ = false;
  if (!core_) return;
  if (!target_) {
    RECT client{};
    GetClientRect(window_, &client);
    const D2D1_ALPHA_MODE alpha = options_.opaque ? D2D1_ALPHA_MODE_IGNORE : D2D1_ALPHA_MODE_PREMULTIPLIED;
    // 96 DPI: the renderer scales logical pixels itself, so both kinds of target draw alike.
    const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, alpha), 96, 96);
    const D2D1_HWND_RENDER_TARGET_PROPERTIES hwnd_properties = D2D1::HwndRenderTargetProperties(
        window_, D2D1::SizeU(static_cast<UINT32>(client.right), static_cast<UINT32>(client.bottom)));
    if (FAILED(services_.factory->CreateHwndRenderTarget(properties, hwnd_properties, target_.put()))) {
      draw_failed();
      return;
    }
  }
  // A frame is built only when one is due; otherwise (the system asked to repaint) the last
  // one is drawn again.
  const std::uint64_t frames_before = core_->frame_number();
  const DisplayList& list =
      core_->needs_frame() || core_->frame() == nullptr ? core_->render() : core_->frame()->painted.list;
  if (core_->frame_number() != frames_before) automation_->frame_rendered();
  const Rgba clear = to_rgba(options_.background);
  if (services_.renderer->render(target_.get(), bitmaps_, list, scale_, clear)) {
    ++frames_drawn_;
    reset_failures();
  } else {
    // A lost device: the next frame makes a new target.
    draw_failed();
  }
  schedule_timed_frame();
  // An animation asked for the next frame already.
  schedule_frame();
}

void Window::schedule_timed_frame() {
  // Animation frames come on this timer, so the system's timer must be fine enough to keep
  // their pace while something moves; it goes back to normal when it rests.
  const bool animating = core_->animating();
  if (animating != fine_timer_) {
    if (animating) {
      timeBeginPeriod(1);
    } else {
      timeEndPeriod(1);
    }
    fine_timer_ = animating;
  }
  const std::optional<Instant> at = core_->frame_at();
  if (!at) {
    KillTimer(window_, kFrameTimer);
    return;
  }
  // The core's instants are the steady clock's.
  const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*at - std::chrono::steady_clock::now());
  const auto milliseconds = std::max<std::chrono::milliseconds::rep>(delay.count(), USER_TIMER_MINIMUM);
  SetTimer(window_, kFrameTimer, static_cast<UINT>(milliseconds), nullptr);
}

bool Window::handle_pointer(UINT message, WPARAM wparam, LPARAM lparam) {
  const std::optional<PointerEvent> event = pointer_event(message, wparam, lparam, scale_);
  if (!event) return false;
  if (event->kind == PointerKind::Down) {
    // Held buttons keep the pointer's events coming here even outside the window.
    SetCapture(window_);
  } else if (event->kind == PointerKind::Move && !tracking_leave_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
    tracking_leave_ = TrackMouseEvent(&track) != FALSE;
  }
  core_->pointer(*event);
  // Released after the core saw the release, so that losing the capture now ends nothing twice.
  if (event->kind == PointerKind::Up && !any_button(wparam) && GetCapture() == window_) ReleaseCapture();
  return true;
}

LRESULT CALLBACK Window::procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    window->window_ = handle;
    SetWindowLongPtrW(handle, 0, reinterpret_cast<LONG_PTR>(window));
  }
  Window* window = from_handle(handle);
  if (window == nullptr) return DefWindowProcW(handle, message, wparam, lparam);
  const LRESULT result = window->handle(message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(handle, 0, 0);
    window->window_ = nullptr;
    window->drop_target();
    if (window->fine_timer_) timeEndPeriod(1);
    window->fine_timer_ = false;
    if (window->automation_) window->automation_->closed();
    window->lifecycle_.closed();
    if (window->destroyed_) window->destroyed_();
  } else {
    window->schedule_frame();
  }
  return result;
}

LRESULT Window::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window_, &ps);
      draw();
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_GETOBJECT:
      if (automation_) {
        if (const std::optional<LRESULT> answer = automation_->get_object(wparam, lparam)) return *answer;
      }
      break;
    case WM_ERASEBKGND:
      return 1;  // every frame covers the whole window
    case WM_SIZE:
      resized();
      return 0;
    case WM_DPICHANGED: {
      // Any process can send this message, with any DPI, and with an address for the suggested
      // rectangle that, sent from another process, may point anywhere in this one. So the scale
      // comes from the window's own DPI, which the system keeps, and the rectangle is never read:
      // the window stays where and as large as it is, as its owner placed it.
      const float scale = scale_at(services_.monitors->window_dpi(window_));
      if (scale == scale_) return 0;
      scale_ = scale;
      resized();
      return 0;
    }
    case WM_DISPLAYCHANGE:
      reset_failures();
      drop_target();
      request_frame();
      break;
    case WM_ACTIVATE:
      lifecycle_.set_active(LOWORD(wparam) != WA_INACTIVE);
      break;
    case WM_SETTINGCHANGE:
      if (is_appearance_change(lparam)) lifecycle_.set_appearance(system_appearance());
      break;
    case WM_CLOSE:
      if (lifecycle_.close_requested()) DestroyWindow(window_);
      return 0;
    case WM_SYSCOMMAND: {
      const WPARAM command = wparam & 0xFFF0;
      if (command == SC_MOVE && (options_.popup || !options_.movable)) return 0;
      break;
    }
    case WM_NCLBUTTONDOWN:
      if (wparam == HTCAPTION && !options_.movable) return 0;
      break;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT && core_) {
        SetCursor(LoadCursorW(nullptr, cursor_resource(core_->cursor())));
        return TRUE;
      }
      break;
    case WM_MOUSELEAVE:
      tracking_leave_ = false;
      if (core_ && GetCapture() != window_) core_->pointer_left();
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse while buttons were held here: the drag ends.
      if (core_ && reinterpret_cast<HWND>(lparam) != window_) core_->capture_lost();
      return 0;
    case WM_KILLFOCUS:
      if (core_) core_->focus_lost();
      break;
    case WM_TIMER:
      if (wparam == kRetryTimer) {
        KillTimer(window_, kRetryTimer);
        retry_pending_ = false;
        request_frame();
        return 0;
      }
      if (wparam != kFrameTimer) break;
      KillTimer(window_, kFrameTimer);
      request_frame();
      return 0;
    case WM_MOUSEWHEEL:
      if (core_) {
        POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        ScreenToClient(window_, &at);
        core_->wheel({static_cast<float>(at.x) / scale_, static_cast<float>(at.y) / scale_}, wheel_pixels(wparam));
      }
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (core_) core_->key_down(static_cast<std::uint32_t>(wparam), current_modifiers(), (lparam & (1 << 30)) != 0);
      // System keys go on to the system, so that Alt+F4 and the window menu still work.
      if (message == WM_KEYDOWN) return 0;
      break;
    case WM_CHAR:
      // UTF-16 units one at a time: the two halves of a surrogate pair are two messages.
      if (core_) core_->character(static_cast<wchar_t>(wparam));
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (core_) core_->key_up(static_cast<std::uint32_t>(wparam), current_modifiers());
      if (message == WM_KEYUP) return 0;
      break;
    default:
      if (message == AutomationSite::run_message()) return automation_ ? automation_->perform(wparam) : 0;
      if (core_ && handle_pointer(message, wparam, lparam)) return 0;
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace nesk::ui::win32
