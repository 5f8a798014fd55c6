#pragma once

#include <atomic>

#include "studio/design/windows_accent/ui_settings_abi.h"
#include "ui/view/signal_channel.h"

namespace nesk::studio::design {

// The ColorValuesChanged delegate. Windows calls it on a thread of its own, so it is agile
// (IAgileObject, a free-threaded marshaler) and only leaves a signal for the accent watcher;
// the UI is never touched here. The last release closes the watcher's channel.
class AccentChangeDelegate final : public IColorValuesChangedHandler {
 public:
  // A new delegate with one reference, owned by the caller; null when out of memory.
  static AccentChangeDelegate* create(ui::SignalSender sender);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Invoke(IInspectable* sender, IInspectable* args) override;

 private:
  explicit AccentChangeDelegate(ui::SignalSender sender) : sender_(std::move(sender)) {}
  ~AccentChangeDelegate() = default;

  ui::SignalSender sender_;
  std::atomic<ULONG> references_{1};
};

}  // namespace nesk::studio::design
