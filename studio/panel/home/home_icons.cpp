/*
 * Holds the SVG markup for the home page's icons as string views over static literals, so each
 * stays valid for the whole program. Every constant is the shared opening tag from NESK_ICON_OPEN
 * followed by its own shapes and a closing tag.
 */
#include "studio/panel/home/home_icons.h"

// The shared opening tag: a 24 × 24 view box with no fill, stroked in currentColor at width 2 with
// round caps and joins, so the icon takes its colour from the surrounding text. Adjacent literals
// join at compile time, so each icon is one contiguous string with no runtime assembly.
#define NESK_ICON_OPEN                                                                                      \
  R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" )" \
  R"(stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"

namespace nesk::studio::panel::icons {

// Each icon must end with its own closing svg tag, because the macro opens the element but never
// closes it.
const std::string_view SLIDERS = NESK_ICON_OPEN
    R"(<path d="M14 17H5"/><path d="M19 7h-9"/><circle cx="17" cy="17" r="3"/><circle cx="7" cy="7" r="3"/></svg>)";
const std::string_view CROSS = NESK_ICON_OPEN R"(<path d="M18 6 6 18"/><path d="m6 6 12 12"/></svg>)";
const std::string_view SCAN_FRAME = NESK_ICON_OPEN
    R"(<path d="M3 7V5a2 2 0 0 1 2-2h2"/><path d="M17 3h2a2 2 0 0 1 2 2v2"/>)"
    R"(<path d="M21 17v2a2 2 0 0 1-2 2h-2"/><path d="M7 21H5a2 2 0 0 1-2-2v-2"/></svg>)";
const std::string_view ARROW_UP_RIGHT = NESK_ICON_OPEN R"(<path d="M7 7h10v10"/><path d="M7 17 17 7"/></svg>)";
const std::string_view PICTURES = NESK_ICON_OPEN
    R"(<path d="m22 11-1.296-1.296a2.4 2.4 0 0 0-3.408 0L11 16"/>)"
    R"(<path d="M4 8a2 2 0 0 0-2 2v10a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2"/>)"
    R"(<circle cx="13" cy="7" r="1" fill="currentColor"/><rect x="8" y="2" width="14" height="14" rx="2"/></svg>)";
const std::string_view OPEN_FOLDER = NESK_ICON_OPEN
    R"(<path d="m6 14 1.5-2.9A2 2 0 0 1 9.24 10H20a2 2 0 0 1 1.94 2.5l-1.54 6a2 2 0 0 1-1.95 1.5H4a2 2 0 0 1-2-2V5)"
    R"(a2 2 0 0 1 2-2h3.9a2 2 0 0 1 1.69.9l.81 1.2a2 2 0 0 0 1.67.9H18a2 2 0 0 1 2 2v2"/></svg>)";
const std::string_view POWER = NESK_ICON_OPEN R"(<path d="M12 2v10"/><path d="M18.4 6.6a9 9 0 1 1-12.77.04"/></svg>)";

}  // namespace nesk::studio::panel::icons
