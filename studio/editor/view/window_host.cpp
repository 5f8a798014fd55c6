/*
 * Carries out the editor's host calls on a Win32 window. Copy and save share an ExportCache: a
 * save leaves its PNG bytes there and prepare_copy leaves a DIB there, and the next copy uses
 * both. Window captures run on the background pool inside a coroutine, which applies the frame to
 * whichever editor is attached when the frame arrives. The text field and focus changes go through
 * the window's view registry and core. alive_ keeps posted focus changes from touching a host that
 * is gone.
 */
#include "studio/editor/view/window_host.h"

#include <system_error>

#include "core/export/clipboard.h"
#include "core/export/image_file.h"
#include "studio/capture/desktop_capture.h"
#include "studio/editor/window_capture.h"
#include "ui/view/task.h"

namespace nesk::studio::editor {
namespace {

// The host's editor_ slot is read only after the capture ends, so the coroutine applies the frame
// to the editor attached at that moment rather than at the start.
ui::UiTask capture_and_apply(ui::BackgroundPool& pool, Editor** editor, HWND window, bool cursor, std::int32_t x,
                             std::int32_t y) {
  core::Result<core::Bitmap> frame = co_await ui::in_background(pool, [window, cursor] { return capture_window(window, cursor); });
  // Dropping the task with the view means this line only runs while the editor lives.
  if (*editor != nullptr) on_frame_captured(**editor, std::move(frame), x, y);
}

}  // namespace

WindowEditorHost::WindowEditorHost(Services services)
    : services_(std::move(services)),
      clipboard_(services_.window != nullptr ? services_.window->native_handle() : nullptr) {}

// The PNG bytes left by the last successful save go along with the picture. Without them an empty
// set goes instead. The DIB is the one prepare_copy built, or null if none was prepared.
core::Status WindowEditorHost::copy(const core::Bitmap& picture, ExportCache& cache) {
  const HWND owner = services_.window != nullptr ? services_.window->native_handle() : nullptr;
  // The block goes to the clipboard or is freed here: a later copy starts its own.
  const std::unique_ptr<core::DibBlock> dib = std::move(cache.dib);
  if (cache.png) return core::copy_to_clipboard(owner, picture, *cache.png, dib.get());
  return core::copy_to_clipboard(owner, picture, {}, dib.get());
}

// The block is built ahead of the copy. Each copy moves it out of the cache, so it has to be
// prepared again before the next copy.
void WindowEditorHost::prepare_copy(const core::Bitmap& picture, ExportCache& cache) {
  cache.dib = std::make_unique<core::DibBlock>(picture);
}

core::Result<std::filesystem::path> WindowEditorHost::save(const std::optional<std::filesystem::path>& previous,
                                                          const core::Settings& settings, const core::Bitmap& picture,
                                                          ExportCache& cache) {
  std::vector<std::uint8_t> png;
  // Only a successful save that produced bytes replaces the cached PNG.
  core::Result<std::filesystem::path> saved = core::save_to_folder(previous, settings, picture, &png);
  if (saved && !png.empty()) cache.png = std::move(png);
  return saved;
}

// The error_code overload makes a path that cannot be queried read as false instead of throwing.
bool WindowEditorHost::is_regular_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

core::Status WindowEditorHost::save_capture_mode(core::CaptureMode mode) {
  // With no editor attached there is no data folder, so nothing is written and success is
  // returned.
  if (editor_ == nullptr) return {};
  return core::save_capture_mode(mode, editor_->data_dir);
}

void WindowEditorHost::start_window_capture(HWND window, bool cursor, std::int32_t x, std::int32_t y) {
  if (services_.background == nullptr || services_.foreground == nullptr) return;
  // The task is kept in capture_task_, so it lives only as long as the host.
  capture_task_ = spawn(*services_.foreground, capture_and_apply(*services_.background, &editor_, window, cursor, x, y));
}

void WindowEditorHost::close_window() {
  if (services_.close) services_.close();
}

void WindowEditorHost::open_text_field(const std::string& text, const std::string& placeholder) {
  if (services_.views == nullptr || services_.measurer == nullptr) return;
  // Each call makes a new field in place of any open one. The field is watched by the window and
  // then takes the focus.
  field_ = ui::View<ui::TextInput>::make(*services_.views, *services_.measurer, clipboard_, clock_);
  (*field_)->set_value(text);
  (*field_)->set_placeholder(placeholder);
  if (services_.window != nullptr) services_.window->watch(field_->id());
  focus((*field_)->focus_handle().key());
}

// Empty when no field is open.
std::string WindowEditorHost::text_field_value() { return field_ ? (*field_)->value() : std::string(); }

void WindowEditorHost::release_text_field() { field_.reset(); }

void WindowEditorHost::focus_canvas() { focus(canvas_focus_.key()); }

void WindowEditorHost::redraw() {
  if (services_.redraw) services_.redraw();
}

void WindowEditorHost::focus(ui::FocusKey key) {
  if (services_.window == nullptr || services_.foreground == nullptr) return;
  // Posted: the focus may move while the window dispatches an event.
  ui::win32::Window* window = services_.window;
  // The weak pointer fails to lock once the host is destroyed, so a job that runs late never
  // reaches the window.
  services_.foreground->post([window, alive = std::weak_ptr<int>(alive_), key] {
    if (alive.lock() && window->core() != nullptr) window->core()->focus(key);
  });
}

}  // namespace nesk::studio::editor
