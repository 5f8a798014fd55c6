#pragma once

#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <memory>
#include <optional>

#include "ui/access/access_events.h"
#include "ui/view/window_core.h"

namespace nesk::ui::win32 {

class AutomationSite;

// A window's UI Automation: WM_GETOBJECT answered with the fragment root, the events of each
// new frame while a client listens, and its providers disconnected when the window goes. All
// on the window's thread.
class AutomationBridge {
 public:
  AutomationBridge(HWND window, WindowCore& core, std::function<float()> scale, std::function<void()> changed);
  ~AutomationBridge();
  AutomationBridge(const AutomationBridge&) = delete;
  AutomationBridge& operator=(const AutomationBridge&) = delete;

  // The answer to WM_GETOBJECT, or none for objects other than UI Automation's root.
  std::optional<LRESULT> get_object(WPARAM wparam, LPARAM lparam);
  // After each frame: its events, if anyone listens; nothing at all otherwise.
  void frame_rendered();
  void closed();

  // The root fragment's provider, with a reference for the caller (for in-process tests).
  IUnknown* root_provider();

 private:
  std::shared_ptr<AutomationSite> site_;
  std::optional<AccessState> last_;
  bool closed_ = false;
};

}  // namespace nesk::ui::win32
