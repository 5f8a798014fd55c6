#pragma once

#include <array>
#include <string_view>

// The editor's glyphs: inline SVG documents, 24 × 24, round strokes in the current colour.
namespace nesk::studio::editor::icons {

extern const std::array<std::string_view, 3> MODES;
extern const std::array<std::string_view, 11> TOOLS;
extern const std::string_view PARAMS, UNDO, REDO, COPY, SAVE, DONE, CLOSE;

}  // namespace nesk::studio::editor::icons
