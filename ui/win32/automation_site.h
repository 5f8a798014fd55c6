#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/com_ptr.h"
#include "ui/access/access_tree.h"
#include "ui/view/window_core.h"

namespace nesk::ui::win32 {

class AutomationRequest;
class FragmentProvider;
struct UiaApi;

// How a call carried to the window's thread ended.
enum class RunOutcome { Done, Gone, TimedOut };

// What a window's providers share with it. A client may hold a provider after the window is
// gone, so the site outlives the window: once closed, every call fails cleanly.
//
// Providers are called on any thread a client's requests arrive on; run() carries the work
// over to the window's thread, where the frame and its handlers live. The sent message names
// the request by its number in the site's table, so a message from anyone else runs nothing.
class AutomationSite : public std::enable_shared_from_this<AutomationSite> {
 public:
  // `scheduled` runs after a request that may have changed what the window shows.
  AutomationSite(HWND window, WindowCore& core, std::function<float()> scale, std::function<void()> changed);

  HWND window() const { return window_; }
  // Runs `work` on the window's thread, or not at all when the window is gone or stays busy
  // past the time limit. The work must own what it touches: after a time-out it may still run
  // (when it had started already) while the caller has returned.
  RunOutcome run(std::function<void()> work);
  // The message run() sends; the window hands its WPARAM to perform(). Numbers that are not in
  // the table are ignored.
  static UINT run_message();
  LRESULT perform(WPARAM number);
  // How long a client's call waits for a busy window.
  void set_time_limit(std::chrono::milliseconds limit) { time_limit_ = limit; }

  // On the window's thread only: the fragments of the last frame, built once per frame when
  // first asked; null once the window is closed or before its first frame.
  const AccessTree* tree();
  WindowCore* core() { return core_.load(); }
  float scale() const { return scale_(); }
  void changed() { changed_(); }

  // The one provider for a fragment while a client holds it.
  core::ComPtr<FragmentProvider> provider(AccessKey key, bool root);
  void forget(AccessKey key, FragmentProvider* provider);
  // The window is going: providers answer UIA_E_ELEMENTNOTAVAILABLE from now on, and each one
  // handed out is disconnected from its clients through `api`.
  void close(const UiaApi& api);

 private:
  HWND window_;
  std::atomic<WindowCore*> core_;
  std::function<float()> scale_;
  std::function<void()> changed_;
  DWORD thread_;
  std::uint64_t tree_frame_ = 0;
  std::optional<AccessTree> tree_;
  std::mutex providers_mutex_;
  std::unordered_map<AccessKey, FragmentProvider*> providers_;
  std::atomic<std::chrono::milliseconds> time_limit_{std::chrono::milliseconds(5000)};
  std::mutex requests_mutex_;
  std::uint64_t next_request_ = 1;
  std::unordered_map<std::uint64_t, std::shared_ptr<AutomationRequest>> requests_;
};

}  // namespace nesk::ui::win32
