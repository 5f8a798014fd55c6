/*
 * Defines the editor's toolbar glyphs as inline SVG markup wrapped by NESK_STROKE_ICON. The
 * toolbar picks MODES and TOOLS entries by the same index as its label tables, so the array order
 * is part of the contract. The single glyphs serve the options toggle, the action buttons and
 * close.
 */
#include "studio/editor/view/icons.h"

#include "studio/design/icons.h"

namespace nesk::studio::editor::icons {

// Indexed by the capture mode's value, alongside MODE_NAMES in the toolbar.
const std::array<std::string_view, 3> MODES = {
    NESK_STROKE_ICON("<path d=\"M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5\"/>"),
    NESK_STROKE_ICON("<rect x=\"3\" y=\"4\" width=\"18\" height=\"16\" rx=\"2\"/><path d=\"M3 9h18\"/>"),
    NESK_STROKE_ICON("<rect x=\"3\" y=\"4\" width=\"18\" height=\"12\" rx=\"2\"/><path d=\"M12 16v4M8 20h8\"/>"),
};

// Eleven entries in core::Tool order; the toolbar passes TOOLS[i] with TOOL_NAMES[i] and casts the
// same i to core::Tool.
const std::array<std::string_view, 11> TOOLS = {
    NESK_STROKE_ICON("<path d=\"M5 3l14 8-6 2-3 6z\"/>"),
    NESK_STROKE_ICON("<path d=\"M18 3l3 3-9 9-3-3zM9 15c-3 0-4 2-4 5 3 0 5-1 5-4\"/>"),
    NESK_STROKE_ICON("<path d=\"M15 4l5 5-8 8H7v-5zM4 21h8\"/>"),
    NESK_STROKE_ICON("<path d=\"M4 12h16\"/>"),
    NESK_STROKE_ICON("<path d=\"M5 19L19 5M9 5h10v10\"/>"),
    NESK_STROKE_ICON("<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"3\"/>"),
    NESK_STROKE_ICON("<circle cx=\"12\" cy=\"12\" r=\"8\"/>"),
    NESK_STROKE_ICON("<path d=\"M5 5h14M12 5v14\"/>"),
    NESK_STROKE_ICON("<path d=\"M10 6h10M10 12h10M10 18h10M4 6h1M4 12h1M4 18h1\"/>"),
    NESK_STROKE_ICON("<path d=\"M8 4s-4 5-4 8a4 4 0 0 0 8 0c0-3-4-8-4-8zM16 10s-3 4-3 6a3 3 0 0 0 6 0c0-2-3-6-3-6z\"/>"),
    NESK_STROKE_ICON("<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"3\"/><path d=\"M12 4v16M4 12h16\"/>"),
};

const std::string_view PARAMS = NESK_STROKE_ICON("<path d=\"M4 6h16M4 12h16M4 18h16\"/><circle cx=\"9\" cy=\"6\" r=\"1\"/><circle cx=\"15\" cy=\"12\" r=\"1\"/><circle cx=\"8\" cy=\"18\" r=\"1\"/>");
const std::string_view UNDO = NESK_STROKE_ICON("<path d=\"M9 14L4 9l5-5M4 9h11a5 5 0 0 1 0 10h-3\"/>");
const std::string_view REDO = NESK_STROKE_ICON("<path d=\"M15 14l5-5-5-5M20 9H9a5 5 0 0 0 0 10h3\"/>");
const std::string_view COPY = NESK_STROKE_ICON("<rect x=\"8\" y=\"8\" width=\"12\" height=\"12\" rx=\"2\"/><path d=\"M16 8V6a2 2 0 0 0-2-2H6a2 2 0 0 0-2 2v8a2 2 0 0 0 2 2h2\"/>");
const std::string_view SAVE = NESK_STROKE_ICON("<path d=\"M12 4v11M7 10l5 5 5-5M4 17v3h16v-3\"/>");
// Reuses the design module's check glyph, which both the done button and the text bar's apply
// button use.
const std::string_view DONE = design::CHECK_ICON;
const std::string_view CLOSE = NESK_STROKE_ICON("<path d=\"M18 6L6 18M6 6l12 12\"/>");

}  // namespace nesk::studio::editor::icons
