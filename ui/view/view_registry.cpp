/*
 * Redraw requests go out through the shared part's observer list, but only for ids still in its
 * live set, so a view that is gone asks for nothing.
 */
#include "ui/view/view_registry.h"

namespace nesk::ui {

ViewRegistry::ViewRegistry() : shared_(std::make_shared<Shared>()) {}

void ViewRegistry::notify(ViewId id) {
  if (alive(id)) shared_->notified.notify(id);
}

Subscription ViewRegistry::on_notify(std::function<void(ViewId)> observer) {
  return shared_->notified.subscribe(std::move(observer));
}

bool ViewRegistry::alive(ViewId id) const { return shared_->live.contains(id); }

}  // namespace nesk::ui
