#include "ui/win32/automation_site.h"

#include <vector>

#include "ui/win32/fragment_provider.h"
#include "ui/win32/uia_api.h"

namespace nesk::ui::win32 {
namespace {

// How long a client's request waits for a busy window before it fails.
constexpr UINT kRunTimeoutMs = 5000;

}  // namespace

AutomationSite::AutomationSite(HWND window, WindowCore& core, std::function<float()> scale, std::function<void()> changed)
    : window_(window), core_(&core), scale_(std::move(scale)), changed_(std::move(changed)), thread_(GetCurrentThreadId()) {}

UINT AutomationSite::run_message() {
  static const UINT message = RegisterWindowMessageW(L"nesk.ui.automation.run");
  return message;
}

LRESULT AutomationSite::perform(LPARAM work) {
  (*reinterpret_cast<const std::function<void()>*>(work))();
  return 1;
}

bool AutomationSite::run(const std::function<void()>& work) {
  if (GetCurrentThreadId() == thread_) {
    if (core_ == nullptr) return false;
    work();
    return true;
  }
  DWORD_PTR answered = 0;
  // The window checks for itself that it is still open when the message arrives.
  const std::function<void()> guarded = [&] {
    if (core_ != nullptr) work();
  };
  if (SendMessageTimeoutW(window_, run_message(), 0, reinterpret_cast<LPARAM>(&guarded), SMTO_NORMAL, kRunTimeoutMs,
                          &answered) == 0) {
    return false;
  }
  return answered == 1 && core_ != nullptr;
}

const AccessTree* AutomationSite::tree() {
  WindowCore* core = core_.load();
  if (core == nullptr || core->frame() == nullptr) return nullptr;
  if (!tree_ || tree_frame_ != core->frame_number()) {
    tree_.emplace(*core->frame(), core->interaction(), core->size());
    tree_frame_ = core->frame_number();
  }
  return &*tree_;
}

core::ComPtr<FragmentProvider> AutomationSite::provider(AccessKey key, bool root) {
  std::lock_guard lock(providers_mutex_);
  const auto it = providers_.find(key);
  if (it != providers_.end() && it->second->try_add_ref()) return core::ComPtr<FragmentProvider>::adopt(it->second);
  auto* made = new FragmentProvider(shared_from_this(), key, root);
  providers_[key] = made;
  return core::ComPtr<FragmentProvider>::adopt(made);
}

void AutomationSite::forget(AccessKey key, FragmentProvider* provider) {
  std::lock_guard lock(providers_mutex_);
  const auto it = providers_.find(key);
  if (it != providers_.end() && it->second == provider) providers_.erase(it);
}

void AutomationSite::close() {
  core_ = nullptr;
  tree_.reset();
  std::vector<core::ComPtr<FragmentProvider>> held;
  {
    std::lock_guard lock(providers_mutex_);
    for (const auto& [key, provider] : providers_) {
      if (provider->try_add_ref()) held.push_back(core::ComPtr<FragmentProvider>::adopt(provider));
    }
  }
  const UiaApi& api = uia_api();
  if (api.disconnect_provider == nullptr) return;
  for (const core::ComPtr<FragmentProvider>& provider : held) {
    api.disconnect_provider(static_cast<IRawElementProviderSimple*>(provider.get()));
  }
}

}  // namespace nesk::ui::win32
