/*
 * Carries client calls from any thread to the window's thread through a locked table of numbered
 * requests and a timed sent message. It rebuilds the fragment tree on demand, once per frame, and
 * keeps one provider per fragment key. close() nulls the core pointer that run(), perform() and
 * tree() all test, so every later call answers as gone.
 */
#include "ui/win32/automation_site.h"

#include <vector>

#include "ui/win32/automation_request.h"
#include "ui/win32/fragment_provider.h"
#include "ui/win32/uia_api.h"

namespace nesk::ui::win32 {

AutomationSite::AutomationSite(HWND window, WindowCore& core, std::function<float()> scale, std::function<void()> changed)
    : window_(window), core_(&core), scale_(std::move(scale)), changed_(std::move(changed)), thread_(GetCurrentThreadId()) {}

UINT AutomationSite::run_message() {
  static const UINT message = RegisterWindowMessageW(L"nesk.ui.automation.run");
  return message;
}

LRESULT AutomationSite::perform(WPARAM number) {
  std::shared_ptr<AutomationRequest> request;
  {
    // The request is copied out under the lock and run outside it, so run() on the client thread
    // may erase the entry meanwhile without freeing it.
    std::lock_guard lock(requests_mutex_);
    const auto it = requests_.find(static_cast<std::uint64_t>(number));
    if (it == requests_.end()) return 0;
    request = it->second;
  }
  // Closed windows run nothing: their caller hears that the element is gone.
  if (core_ == nullptr || !request->run()) return 0;
  return 1;
}

RunOutcome AutomationSite::run(std::function<void()> work) {
  if (GetCurrentThreadId() == thread_) {
    if (core_ == nullptr) return RunOutcome::Gone;
    work();
    return RunOutcome::Done;
  }
  const auto request = std::make_shared<AutomationRequest>(std::move(work));
  std::uint64_t number = 0;
  {
    std::lock_guard lock(requests_mutex_);
    // Numbers only grow, so a late message for an erased request never matches a newer one.
    number = next_request_++;
    requests_.emplace(number, request);
  }
  DWORD_PTR answered = 0;
  const UINT limit = static_cast<UINT>(time_limit_.load().count());
  const bool sent = SendMessageTimeoutW(window_, run_message(), static_cast<WPARAM>(number), 0, SMTO_NORMAL, limit,
                                        &answered) != 0;
  {
    std::lock_guard lock(requests_mutex_);
    requests_.erase(number);
  }
  if (sent && answered == 1 && request->done()) return core_ == nullptr ? RunOutcome::Gone : RunOutcome::Done;
  // Cancelled before it started, it never will; started, it finishes on its own into what it owns.
  request->cancel();
  if (core_ == nullptr || !IsWindow(window_)) return RunOutcome::Gone;
  // Not sent means the send failed or the limit (5000 ms by default) passed. A live window that
  // sent back anything but a finished run counts as gone.
  return sent ? RunOutcome::Gone : RunOutcome::TimedOut;
}

const AccessTree* AutomationSite::tree() {
  WindowCore* core = core_.load();
  if (core == nullptr || core->frame() == nullptr) return nullptr;
  // The tree is rebuilt when the core's frame number has moved on, for example cached 7 and now 8.
  if (!tree_ || tree_frame_ != core->frame_number()) {
    tree_.emplace(*core->frame(), core->interaction(), core->size());
    tree_frame_ = core->frame_number();
  }
  return &*tree_;
}

core::ComPtr<FragmentProvider> AutomationSite::provider(AccessKey key, bool root) {
  std::lock_guard lock(providers_mutex_);
  const auto it = providers_.find(key);
  // A provider already at zero references is being deleted and is replaced. try_add_ref has
  // already counted the caller's reference, hence adopt.
  if (it != providers_.end() && it->second->try_add_ref()) return core::ComPtr<FragmentProvider>::adopt(it->second);
  auto* made = new FragmentProvider(shared_from_this(), key, root);
  providers_[key] = made;
  return core::ComPtr<FragmentProvider>::adopt(made);
}

void AutomationSite::forget(AccessKey key, FragmentProvider* provider) {
  std::lock_guard lock(providers_mutex_);
  const auto it = providers_.find(key);
  // Only the same pointer is erased, so a dying provider never removes the one that replaced it.
  if (it != providers_.end() && it->second == provider) providers_.erase(it);
}

void AutomationSite::close(const UiaApi& api) {
  core_ = nullptr;
  tree_.reset();
  // `held` is released after the lock is dropped, since each last Release calls forget, which
  // takes the same mutex.
  std::vector<core::ComPtr<FragmentProvider>> held;
  {
    std::lock_guard lock(providers_mutex_);
    for (const auto& [key, provider] : providers_) {
      if (provider->try_add_ref()) held.push_back(core::ComPtr<FragmentProvider>::adopt(provider));
    }
  }
  if (api.disconnect_provider == nullptr) return;
  for (const core::ComPtr<FragmentProvider>& provider : held) {
    api.disconnect_provider(static_cast<IRawElementProviderSimple*>(provider.get()));
  }
}

}  // namespace nesk::ui::win32
