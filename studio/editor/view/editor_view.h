#pragma once

#include <functional>

#include "core/settings.h"
#include "studio/capture/capture_types.h"
#include "ui/win32/application.h"
#include "ui/win32/window.h"

namespace nesk::studio::editor {

// The capture window's view: the editor made for the grab, its real host, and the render that
// draws canvas, toolbar, bars and status line each frame. `close` is the studio's closing
// protocol for this window.
ui::WindowCore::RenderRoot editor_root(ui::win32::Application& app, ui::win32::Window& window, DesktopCapture capture,
                                       core::Settings settings, std::function<void()> close);

}  // namespace nesk::studio::editor
