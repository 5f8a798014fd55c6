#pragma once

#include <functional>
#include <memory>

#include "core/error.h"
#include "ui/view/background_pool.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/globals.h"
#include "ui/base/slot_map.h"
#include "ui/view/view_registry.h"
#include "core/com_ptr.h"
#include "ui/win32/monitors.h"
#include "ui/win32/renderer.h"
#include "ui/win32/text_system.h"
#include "ui/win32/timers.h"
#include "ui/win32/wake_window.h"
#include "ui/win32/window.h"

namespace nesk::ui::win32 {

// A window's place in the application: the index and generation of its slot, so the id of a
// closed window never finds a newer one.
using WindowId = SlotId;

// The UI thread's application: its windows, views, tasks and the drawing services they share.
// Everything but foreground().post() belongs to the thread that created it.
class Application {
 public:
  // Fails, never aborts, when the system lacks what drawing needs. The process's DPI awareness
  // is its entry's to set, before anything measures a monitor (make_process_dpi_aware).
  static core::Result<std::unique_ptr<Application>> create();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Calls `launch` on this thread, then handles messages until quit(); returns quit's code.
  int run(const std::function<void(Application&)>& launch);
  void quit(int code = 0);

  core::Result<WindowId> open_window(const WindowOptions& options, const RootBuilder& builder);
  // Null once the window is closed.
  Window* window(WindowId id);
  std::size_t window_count() const { return windows_.size(); }

  // Runs the job on this thread after the delay, unless the subscription was dropped. Whatever
  // it asks of the windows (a notify, a frame) is drawn right after.
  Subscription after(std::chrono::milliseconds delay, std::function<void()> job) {
    return timers_->after(delay, std::move(job));
  }

  ViewRegistry& views() { return views_; }
  // Application-wide values that views read and observe; dropped after the windows.
  Globals& globals() { return globals_; }
  ForegroundExecutor& foreground() { return *foreground_; }
  BackgroundPool& background() { return *background_; }
  TextSystem& text() { return *text_; }
  // The monitors window placement asks about and windows read their DPI from; the system's unless
  // a test lends others before opening its windows.
  const Monitors& monitors() const { return *monitors_; }
  void use_monitors(const Monitors& monitors) { monitors_ = &monitors; }

 private:
  Application() = default;
  void schedule_frames();

  core::ComPtr<ID2D1Factory> factory_;
  std::unique_ptr<TextSystem> text_;
  std::unique_ptr<Renderer> renderer_;
  ViewRegistry views_;
  Globals globals_;
  const Monitors* monitors_ = &system_monitors();
  // Declared before the executor, whose posters call it, so that it goes after it.
  std::unique_ptr<WakeWindow> wake_;
  std::unique_ptr<ForegroundExecutor> foreground_;
  std::unique_ptr<Timers> timers_;
  std::unique_ptr<BackgroundPool> background_;
  SlotMap<std::unique_ptr<Window>> windows_;
};

}  // namespace nesk::ui::win32
