#pragma once

namespace nesk::studio::panel {

// The panel's stroke icons (24 × 24 view box, strokes in the current colour).
extern const char* const ICON_CAPTURE;
extern const char* const ICON_FOLDER;
extern const char* const ICON_APPEARANCE;
extern const char* const ICON_APPLICATION;
extern const char* const ICON_CHEVRON;
extern const char* const ICON_WINDOW;
extern const char* const ICON_SCREEN;
extern const char* const ICON_FOLDER_OPEN;
extern const char* const ICON_PENCIL;
extern const char* const ICON_BACK;
extern const char* const ICON_DISMISS;

}  // namespace nesk::studio::panel
