#pragma once

#include <string_view>
#include <vector>

#include "core/error.h"
#include "ui/paint/display_list.h"

namespace nesk::ui {

// SVG path data ("d") as absolute move, line, cubic and close verbs in the document's units.
// Every command in both cases is read, with implicit repeats; quadratic curves and arcs become
// cubics. Bad data is an error naming the offending command, never a partial path.
core::Result<std::vector<PathVerb>> parse_path_data(std::string_view data);

}  // namespace nesk::ui
