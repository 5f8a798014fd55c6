#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/document/geometry.h"

namespace nesk::core {

// A freehand point list shared by reference count: copies of an annotation, and the undo
// snapshots holding them, share one list until one of them changes it. Used on the UI thread only.
class SharedPoints {
 public:
  SharedPoints() = default;
  explicit SharedPoints(std::vector<Point> points)
      : points_(std::make_shared<std::vector<Point>>(std::move(points))) {}

  const std::vector<Point>& view() const { return points_ ? *points_ : empty(); }

  // Copies the list first when anyone else holds it, so a change never shows through a snapshot.
  std::vector<Point>& edit() {
    if (!points_) {
      points_ = std::make_shared<std::vector<Point>>();
    } else if (points_.use_count() > 1) {
      points_ = std::make_shared<std::vector<Point>>(*points_);
    }
    return *points_;
  }

  // Whether both handles share one list (not whether the points are equal).
  bool shares_with(const SharedPoints& other) const { return points_ == other.points_; }

  // By value, point by point, even for a shared list: a NaN point is unequal to itself.
  bool operator==(const SharedPoints& other) const { return view() == other.view(); }

 private:
  static const std::vector<Point>& empty() {
    static const std::vector<Point> none;
    return none;
  }

  std::shared_ptr<std::vector<Point>> points_;
};

}  // namespace nesk::core
