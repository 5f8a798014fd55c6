/*
 * Decides from a WindowProbe whether a top-level window is listed for picking. Windows that are
 * hidden, minimised, the shell's, this process's, cloaked, unmeasured, smaller than
 * MIN_WINDOW_EXTENT or untitled are dropped. The rest become a WindowInfo with a truncated UTF-8
 * title.
 */
#include "studio/capture/capture_window_filter.h"

#include "core/document/geometry.h"
#include "core/unicode.h"

namespace nesk::studio {

std::string window_title(std::wstring_view text) {
  return core::utf8_lossy(text.substr(0, 255));
}

std::optional<WindowInfo> pickable_window(const WindowProbe& probe, HWND handle) {
  if (!probe.visible || probe.minimised || probe.shell_or_desktop) return std::nullopt;
  if (probe.own_process) return std::nullopt;
  if (probe.cloaked != 0) return std::nullopt;
  if (!probe.frame) return std::nullopt;
  const core::IntRect rect = core::rect_from_corners(probe.frame->left, probe.frame->top, probe.frame->right,
                                                 probe.frame->bottom);
  if (rect.width < MIN_WINDOW_EXTENT || rect.height < MIN_WINDOW_EXTENT) return std::nullopt;
  if (probe.text.empty()) return std::nullopt;
  return WindowInfo{window_title(probe.text), rect, handle};
}

}  // namespace nesk::studio
