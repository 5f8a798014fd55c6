#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "ui/base/observer_list.h"

namespace nesk::ui {

using ViewId = std::uint64_t;

// Numbers the views of the application and passes on their redraw requests: notify(id) tells
// the observers (the windows) that the view must be drawn again. Ids are never reused, so a
// request for a view that is gone is dropped rather than reaching a newer one. UI thread only.
class ViewRegistry {
 public:
  ViewRegistry();

  void notify(ViewId id);
  Subscription on_notify(std::function<void(ViewId)> observer);
  bool alive(ViewId id) const;

  // For views: a fresh id, and the end of one. Views hold the shared part weakly, so a view
  // may outlive the registry without harm.
  struct Shared {
    ViewId next_id = 1;
    std::set<ViewId> live;
    ObserverList<ViewId> notified;
  };
  const std::shared_ptr<Shared>& shared() const { return shared_; }

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace nesk::ui
