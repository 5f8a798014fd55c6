#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/error.h"
#include "ui/view/view_registry.h"

namespace nesk::ui {

// What a view's code may do to its own view while it runs: ask for a redraw.
class ViewContext {
 public:
  ViewContext(std::weak_ptr<ViewRegistry::Shared> registry, ViewId id) : registry_(std::move(registry)), id_(id) {}

  ViewId id() const { return id_; }
  void notify() const {
    if (const auto r = registry_.lock(); r && r->live.contains(id_)) r->notified.notify(id_);
  }

 private:
  std::weak_ptr<ViewRegistry::Shared> registry_;
  ViewId id_;
};

template <class T>
class WeakView;

// A view entity: the object a window draws from, owned by whoever holds its View handles (the
// window for its root view). It has a 64-bit id for the life of the process.
template <class T>
class View {
 public:
  template <class... Args>
  static View make(ViewRegistry& registry, Args&&... args) {
    View v;
    v.cell_ = std::make_shared<Cell>(registry.shared(), std::forward<Args>(args)...);
    return v;
  }

  ViewId id() const { return cell_->context.id(); }
  T& operator*() const { return cell_->value; }
  T* operator->() const { return &cell_->value; }
  void notify() const { cell_->context.notify(); }
  WeakView<T> downgrade() const;

 private:
  friend class WeakView<T>;
  View() = default;  // only make() creates views: a View always holds one
  struct Cell {
    template <class... Args>
    explicit Cell(const std::shared_ptr<ViewRegistry::Shared>& registry, Args&&... args)
        : context(registry, registry->next_id++), value(std::forward<Args>(args)...), registry_(registry) {
      registry->live.insert(context.id());
    }
    ~Cell() {
      if (const auto r = registry_.lock()) r->live.erase(context.id());
    }
    ViewContext context;
    T value;
    std::weak_ptr<ViewRegistry::Shared> registry_;
  };
  std::shared_ptr<Cell> cell_;
};

// A handle that does not keep its view alive: listeners and background tasks hold one, so that
// work finishing after the view (or its window) went away does nothing instead of touching it.
template <class T>
class WeakView {
 public:
  ViewId id() const { return id_; }

  // Runs `f(view, context)` while the view exists; an error once it is gone.
  template <class F>
  core::Status update(F&& f) const {
    const auto cell = cell_.lock();
    if (!cell) return core::Error{"ui: view " + std::to_string(id_) + " is gone", {}};
    f(cell->value, cell->context);
    return {};
  }

 private:
  friend class View<T>;
  std::weak_ptr<typename View<T>::Cell> cell_;
  ViewId id_ = 0;
};

template <class T>
WeakView<T> View<T>::downgrade() const {
  WeakView<T> weak;
  weak.cell_ = cell_;
  weak.id_ = id();
  return weak;
}

}  // namespace nesk::ui
