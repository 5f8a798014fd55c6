#pragma once

#include <ostream>

#include "core/document/geometry.h"

// Readable failure messages for the document value types.
namespace nesk::core {

inline void PrintTo(const IntRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

}  // namespace nesk::core
