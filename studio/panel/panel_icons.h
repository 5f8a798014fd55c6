/*
 * Declares the panel's icons as compile-time string views, each made by NESK_STROKE_ICON from SVG
 * element markup. They are `inline constexpr`, so every file that includes this header shares one
 * definition and no separate definition file is needed. Raw literals keep the markup's double
 * quotes unescaped.
 */
#pragma once

#include <string_view>

#include "studio/design/icons.h"

// The tray panel's icons, for every page of it.
namespace nesk::studio::panel::icons {

// Adjacent raw literals form one macro argument, and the compiler joins them into a single string
// with nothing inserted between them.
inline constexpr std::string_view CAPTURE_FRAME = NESK_STROKE_ICON(
    R"(<path d="M3 7V5a2 2 0 0 1 2-2h2"/><path d="M17 3h2a2 2 0 0 1 2 2v2"/>)"
    R"(<path d="M21 17v2a2 2 0 0 1-2 2h-2"/><path d="M7 21H5a2 2 0 0 1-2-2v-2"/>)");
// The path data is split in the middle of a command, and the join adds no space: `...v13)`
// followed by `a2 2...` reads as `v13a2 2`, which is still valid because `a` begins a new command.
// Any new split point must avoid dropping or adding a character.
inline constexpr std::string_view FOLDER = NESK_STROKE_ICON(
    R"(<path d="M20 20a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2h-7.9a2 2 0 0 1-1.69-.9L9.6 3.9A2 2 0 0 0 7.93 3H4a2 2 0 0 0-2 2v13)"
    R"(a2 2 0 0 0 2 2Z"/>)");
inline constexpr std::string_view FOLDER_OPEN = NESK_STROKE_ICON(
    R"(<path d="m6 14 1.5-2.9A2 2 0 0 1 9.24 10H20a2 2 0 0 1 1.94 2.5l-1.54 6a2 2 0 0 1-1.95 1.5H4a2 2 0 0 1-2-2V5)"
    R"(a2 2 0 0 1 2-2h3.9a2 2 0 0 1 1.69.9l.81 1.2a2 2 0 0 0 1.67.9H18a2 2 0 0 1 2 2v2"/>)");
inline constexpr std::string_view CROSS = NESK_STROKE_ICON(R"(<path d="M18 6 6 18"/><path d="m6 6 12 12"/>)");
inline constexpr std::string_view CHEVRON_LEFT = NESK_STROKE_ICON(R"(<path d="m15 18-6-6 6-6"/>)");
inline constexpr std::string_view CHEVRON_RIGHT = NESK_STROKE_ICON(R"(<path d="m9 18 6-6-6-6"/>)");
inline constexpr std::string_view ARROW_UP = NESK_STROKE_ICON(R"(<path d="m5 12 7-7 7 7"/><path d="M12 19V5"/>)");
inline constexpr std::string_view ARROW_RIGHT = NESK_STROKE_ICON(R"(<path d="M5 12h14"/><path d="m12 5 7 7-7 7"/>)");
inline constexpr std::string_view ARROW_UP_RIGHT = NESK_STROKE_ICON(R"(<path d="M7 7h10v10"/><path d="M7 17 17 7"/>)");
inline constexpr std::string_view SLIDERS = NESK_STROKE_ICON(
    R"(<path d="M14 17H5"/><path d="M19 7h-9"/><circle cx="17" cy="17" r="3"/><circle cx="7" cy="7" r="3"/>)");
// Only the small circle has a fill (`currentColor`); the other elements carry no fill of their
// own.
inline constexpr std::string_view PICTURES = NESK_STROKE_ICON(
    R"(<path d="m22 11-1.296-1.296a2.4 2.4 0 0 0-3.408 0L11 16"/>)"
    R"(<path d="M4 8a2 2 0 0 0-2 2v10a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2"/>)"
    R"(<circle cx="13" cy="7" r="1" fill="currentColor"/><rect x="8" y="2" width="14" height="14" rx="2"/>)");
inline constexpr std::string_view POWER = NESK_STROKE_ICON(R"(<path d="M12 2v10"/><path d="M18.4 6.6a9 9 0 1 1-12.77.04"/>)");
inline constexpr std::string_view APPEARANCE = NESK_STROKE_ICON(R"(<circle cx="15" cy="9" r="7"/><circle cx="9" cy="15" r="7"/>)");
inline constexpr std::string_view APPLICATION = NESK_STROKE_ICON(
    R"(<path d="M10 5H3"/><path d="M12 19H3"/><path d="M14 3v4"/><path d="M16 17v4"/><path d="M21 12h-9"/>)"
    R"(<path d="M21 19h-5"/><path d="M21 5h-7"/><path d="M8 10v4"/><path d="M8 12H3"/>)");
inline constexpr std::string_view WINDOW = NESK_STROKE_ICON(
    R"(<rect x="2" y="4" width="20" height="16" rx="2"/><path d="M10 4v4"/><path d="M2 8h20"/><path d="M6 4v4"/>)");
inline constexpr std::string_view SCREEN = NESK_STROKE_ICON(
    R"(<rect width="20" height="14" x="2" y="3" rx="2"/><line x1="8" x2="16" y1="21" y2="21"/>)"
    R"(<line x1="12" x2="12" y1="17" y2="21"/>)");
inline constexpr std::string_view PENCIL = NESK_STROKE_ICON(
    R"(<path d="M21.174 6.812a1 1 0 0 0-3.986-3.987L3.842 16.174a2 2 0 0 0-.5.83l-1.321 4.352a.5.5 0 0 0 .623.622)"
    R"(l4.353-1.32a2 2 0 0 0 .83-.497z"/><path d="m15 5 4 4"/>)");

}  // namespace nesk::studio::panel::icons
