/*
 * Defines the panel's stroke icons as SVG source strings. Each one is built at compile time by
 * wrapping its shapes in one shared root element.
 */
#include "studio/panel/settings_view/icons.h"

// Adjacent string literals join at compile time, so `shapes` must itself be a literal and each
// icon ends up as a single static string. The root fixes a 24 × 24 size and view box, no fill, and
// 2-unit round-capped strokes in currentColor, so the colour used for drawing decides the stroke
// colour.
#define NESK_ICON(shapes)                                                                                              \
  R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)" shapes "</svg>"

namespace nesk::studio::panel {

// Each constant points at a string literal with static storage, so the pointers stay valid for the
// whole run and nothing needs freeing.
const char* const ICON_CAPTURE = NESK_ICON(
    R"(<path d="M3 7V5a2 2 0 0 1 2-2h2"/><path d="M17 3h2a2 2 0 0 1 2 2v2"/><path d="M21 17v2a2 2 0 0 1-2 2h-2"/><path d="M7 21H5a2 2 0 0 1-2-2v-2"/>)");
const char* const ICON_FOLDER = NESK_ICON(
    R"(<path d="M20 20a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2h-7.9a2 2 0 0 1-1.69-.9L9.6 3.9A2 2 0 0 0 7.93 3H4a2 2 0 0 0-2 2v13a2 2 0 0 0 2 2Z"/>)");
const char* const ICON_APPEARANCE = NESK_ICON(R"(<circle cx="15" cy="9" r="7"/><circle cx="9" cy="15" r="7"/>)");
const char* const ICON_APPLICATION = NESK_ICON(
    R"(<path d="M10 5H3"/><path d="M12 19H3"/><path d="M14 3v4"/><path d="M16 17v4"/><path d="M21 12h-9"/><path d="M21 19h-5"/><path d="M21 5h-7"/><path d="M8 10v4"/><path d="M8 12H3"/>)");
const char* const ICON_CHEVRON = NESK_ICON(R"(<path d="m9 18 6-6-6-6"/>)");
const char* const ICON_WINDOW =
    NESK_ICON(R"(<rect x="2" y="4" width="20" height="16" rx="2"/><path d="M10 4v4"/><path d="M2 8h20"/><path d="M6 4v4"/>)");
const char* const ICON_SCREEN = NESK_ICON(
    R"(<rect width="20" height="14" x="2" y="3" rx="2"/><line x1="8" x2="16" y1="21" y2="21"/><line x1="12" x2="12" y1="17" y2="21"/>)");
const char* const ICON_FOLDER_OPEN = NESK_ICON(
    R"(<path d="m6 14 1.5-2.9A2 2 0 0 1 9.24 10H20a2 2 0 0 1 1.94 2.5l-1.54 6a2 2 0 0 1-1.95 1.5H4a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h3.9a2 2 0 0 1 1.69.9l.81 1.2a2 2 0 0 0 1.67.9H18a2 2 0 0 1 2 2v2"/>)");
const char* const ICON_PENCIL = NESK_ICON(
    R"(<path d="M21.174 6.812a1 1 0 0 0-3.986-3.987L3.842 16.174a2 2 0 0 0-.5.83l-1.321 4.352a.5.5 0 0 0 .623.622l4.353-1.32a2 2 0 0 0 .83-.497z"/><path d="m15 5 4 4"/>)");
const char* const ICON_BACK = NESK_ICON(R"(<path d="m15 18-6-6 6-6"/>)");
const char* const ICON_DISMISS = NESK_ICON(R"(<path d="M18 6 6 18"/><path d="m6 6 12 12"/>)");

}  // namespace nesk::studio::panel
