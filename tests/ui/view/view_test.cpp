/*
 * Checks view handles against a registry. A weak handle updates its view only while the view
 * lives, notify reaches registry observers only for live ids, and a view survives its registry.
 */
#include "ui/view/view.h"

#include <gtest/gtest.h>

#include <optional>

namespace nesk::ui {
namespace {

struct Counter {
  explicit Counter(int start) : count(start) {}
  int count;
};

TEST(Views, WeakHandlesWorkWhileTheViewLivesAndFailAfter) {
  ViewRegistry registry;
  std::optional<View<Counter>> view = View<Counter>::make(registry, 5);
  const WeakView<Counter> weak = view->downgrade();
  EXPECT_EQ(weak.id(), view->id());

  ASSERT_TRUE(weak.update([](Counter& c, ViewContext&) { ++c.count; }).ok());
  EXPECT_EQ((*view)->count, 6);

  view.reset();
  bool ran = false;
  // Once the view is reset, the callback never runs and the Status names the view's id.
  const core::Status status = weak.update([&](Counter&, ViewContext&) { ran = true; });
  EXPECT_FALSE(ran);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message, "ui: view " + std::to_string(weak.id()) + " is gone");
  // A default-constructed weak handle refers to no view and fails the same way.
  EXPECT_FALSE(WeakView<Counter>().update([](Counter&, ViewContext&) {}).ok());
}

TEST(Views, NotifyReachesObserversOnlyForLiveViews) {
  ViewRegistry registry;
  std::vector<ViewId> redraws;
  const Subscription subscription = registry.on_notify([&](ViewId id) { redraws.push_back(id); });

  std::optional<View<Counter>> a = View<Counter>::make(registry, 0);
  const View<Counter> b = View<Counter>::make(registry, 0);
  EXPECT_NE(a->id(), b.id());
  const ViewId gone = a->id();

  a->notify();
  registry.notify(b.id());  // by id, without a handle
  ASSERT_TRUE(b.downgrade().update([](Counter&, ViewContext& cx) { cx.notify(); }).ok());
  a.reset();
  registry.notify(gone);  // a late request for a dropped view goes nowhere
  // Three reports are heard: a->notify, the notify by id, and cx.notify inside update. The request
  // made after the reset is missing.
  EXPECT_EQ(redraws, (std::vector<ViewId>{gone, b.id(), b.id()}));
  EXPECT_FALSE(registry.alive(gone));
  EXPECT_TRUE(registry.alive(b.id()));
}

TEST(Views, AViewMayOutliveItsRegistry) {
  std::optional<ViewRegistry> registry(std::in_place);
  const View<Counter> view = View<Counter>::make(*registry, 1);
  registry.reset();
  // Notifying with the registry gone must leave the view intact.
  view.notify();
  EXPECT_EQ(view->count, 1);
}

}  // namespace
}  // namespace nesk::ui
