#pragma once

#include "core/document/path.h"

namespace nesk::core {

// The outline of a stroke of `width` along every contour of `path`, with round caps and round
// joins (round joins never miter, so no miter limit applies) and no dashes: closed contours whose
// non-zero fill is every point within width / 2 of the path. An open contour gives one outline;
// a closed one an outer and an inner outline of opposite orientation. A contour of one point
// repeated gives a dot of diameter `width`; a lone move_to gives nothing. A width that is not
// positive and finite gives an empty path.
Path stroke_path(const Path& path, float width);

}  // namespace nesk::core
