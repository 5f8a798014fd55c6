#pragma once

#include <windows.h>
#include <unknwn.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "ui/access/access_events.h"
#include "ui/view/window_core.h"
#include "ui/win32/uia_api.h"

namespace nesk::ui::win32 {

class AutomationSite;

// A window's UI Automation: WM_GETOBJECT answered with the fragment root, the events of each
// new frame while a client listens, and its providers disconnected when the window goes. All
// on the window's thread. `api` is uiautomationcore's, or a test's recorder; it must outlive the
// bridge.
class AutomationBridge {
 public:
  AutomationBridge(HWND window, WindowCore& core, std::function<float()> scale, std::function<void()> changed,
                   const UiaApi& api = uia_api());
  ~AutomationBridge();
  AutomationBridge(const AutomationBridge&) = delete;
  AutomationBridge& operator=(const AutomationBridge&) = delete;

  // The answer to WM_GETOBJECT: every request goes to the system with the root, which answers
  // what it knows; none before the first frame.
  std::optional<LRESULT> get_object(WPARAM wparam, LPARAM lparam);
  // A client's call carried over to this window's thread, by its number.
  LRESULT perform(WPARAM number);
  // How long a client's call waits for this window when it is busy.
  void set_time_limit(std::chrono::milliseconds limit);
  // After each frame: its events, if anyone listens; nothing at all otherwise.
  void frame_rendered();
  void closed();

  // The root fragment's provider, with a reference for the caller (for in-process tests).
  IUnknown* root_provider();

 private:
  const UiaApi& api_;
  std::shared_ptr<AutomationSite> site_;
  std::optional<AccessState> last_;
  bool closed_ = false;
};

}  // namespace nesk::ui::win32
