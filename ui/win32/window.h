#pragma once

#include <d2d1.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/error.h"
#include "ui/view/window_core.h"
#include "ui/view/window_lifecycle.h"
#include "core/com_ptr.h"
#include "ui/win32/automation_bridge.h"
#include "ui/win32/monitors.h"
#include "ui/win32/renderer.h"
#include "ui/win32/text_system.h"
#include "ui/win32/window_options.h"

namespace nesk::ui::win32 {

class Window;

// Runs once the HWND exists, before the root view is first built: the place to subclass or
// style the native window. It returns what builds each frame.
using RootBuilder = std::function<WindowCore::RenderRoot(Window&)>;

// What windows share: one text system, one renderer, the application's views and globals.
struct WindowServices {
  ID2D1Factory* factory = nullptr;
  TextSystem* text = nullptr;
  Renderer* renderer = nullptr;
  ViewRegistry* views = nullptr;
  Globals* globals = nullptr;
  // Where a window reads its DPI.
  const Monitors* monitors = nullptr;
};

// How long a window waits before trying to draw again after `failures` failed draws in a row:
// at once after the first (a lost device wants a new target), then 50 ms doubling up to 1 s.
std::chrono::milliseconds redraw_retry_delay(int failures);

// One HWND and the core that draws it: messages in, frames out. No child windows: every
// message of the window reaches its procedure (and whoever subclassed it).
class Window {
 public:
  // The window is created, the builder runs, then the window is shown as the options say.
  // `destroyed` runs once the HWND is gone; the object must outlive that call.
  static core::Result<std::unique_ptr<Window>> create(const WindowOptions& options, const RootBuilder& builder,
                                                      WindowServices services, std::function<void()> destroyed);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Null once the window is destroyed.
  HWND native_handle() const { return window_; }
  float scale() const { return scale_; }
  WindowLifecycle& lifecycle() { return lifecycle_; }

  // A notify of the view asks this window for a frame.
  void watch(ViewId view);
  // A frame soon, even if nothing changed (timers, animations driven from outside).
  void request_frame();
  // As if the user asked: the should-close hook may refuse.
  void close();

  // Null before the builder has run.
  WindowCore* core() { return core_ ? &*core_ : nullptr; }
  // Frees the image's texture now; frames that still name it draw without it.
  void release_image(std::uint64_t id) { bitmaps_.images.release(id); }
  // Its UI Automation; null before the builder has run.
  AutomationBridge* automation() { return automation_.get(); }
  // Frames drawn so far; a frame that failed to draw does not count.
  std::uint64_t frames_drawn() const { return frames_drawn_; }
  // Invalidates the window when its core wants a frame; the frame is drawn with WM_PAINT,
  // once the message queue is empty.
  void schedule_frame();

 private:
  Window(const WindowOptions& options, WindowServices services, std::function<void()> destroyed);
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  bool handle_pointer(UINT message, WPARAM wparam, LPARAM lparam);
  // Builds a frame if one is due (else replays the last) and draws it.
  void draw();
  void draw_failed();
  void reset_failures();
  // Waits for the frame the last one asked for at a later time, on a timer of the window's own.
  void schedule_timed_frame();
  void resized();
  Size client_size_logical() const;
  void drop_target();

  WindowOptions options_;
  WindowServices services_;
  std::function<void()> destroyed_;
  HWND window_ = nullptr;
  float scale_ = 1;
  WindowLifecycle lifecycle_;
  std::optional<WindowCore> core_;
  std::unique_ptr<AutomationBridge> automation_;  // declared after the core it reads
  std::vector<ViewId> watch_later_;
  core::ComPtr<ID2D1HwndRenderTarget> target_;
  TargetBitmaps bitmaps_;  // dropped with the target
  std::uint64_t frames_drawn_ = 0;
  int failed_draws_ = 0;
  bool retry_pending_ = false;
  bool fine_timer_ = false;
  bool invalidated_ = false;
  bool tracking_leave_ = false;
};

}  // namespace nesk::ui::win32
