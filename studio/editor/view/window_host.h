#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "studio/editor/editor.h"
#include "ui/base/clock.h"
#include "ui/text/text_input.h"
#include "ui/view/background_pool.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/ui_task.h"
#include "ui/view/view.h"
#include "ui/win32/system_clipboard.h"
#include "ui/win32/window.h"

namespace nesk::studio::editor {

// The editor's effects on the real window: the clipboard, the save folder, the data folder,
// window captures off the UI thread, the text field and the window's focus and frames. Owned
// by the editor view with the editor, so a capture that finishes after the view is gone is
// dropped with the task that waits for it.
class WindowEditorHost final : public EditorHost {
 public:
  struct Services {
    ui::win32::Window* window = nullptr;
    ui::ViewRegistry* views = nullptr;
    ui::TextMeasurer* measurer = nullptr;
    ui::BackgroundPool* background = nullptr;
    ui::ForegroundExecutor* foreground = nullptr;
    std::function<void()> close;   // the studio's closing protocol
    std::function<void()> redraw;  // notifies the view
  };

  explicit WindowEditorHost(Services services);

  // The editor the window captures are applied to; set once it exists.
  void attach(Editor* editor) { editor_ = editor; }
  void set_redraw(std::function<void()> redraw) { services_.redraw = std::move(redraw); }
  const ui::FocusHandle& canvas_focus() const { return canvas_focus_; }
  // The open field, if any, for the text bar.
  const std::optional<ui::View<ui::TextInput>>& field() const { return field_; }

  core::Status copy(const core::Bitmap& picture, ExportCache& cache) override;
  void prepare_copy(const core::Bitmap& picture, ExportCache& cache) override;
  core::Result<std::filesystem::path> save(const std::optional<std::filesystem::path>& previous,
                                           const core::Settings& settings, const core::Bitmap& picture,
                                           ExportCache& cache) override;
  bool is_regular_file(const std::filesystem::path& path) override;
  core::Status save_capture_mode(core::CaptureMode mode) override;
  void start_window_capture(HWND window, bool cursor, std::int32_t x, std::int32_t y) override;
  void close_window() override;
  void open_text_field(const std::string& text, const std::string& placeholder) override;
  std::string text_field_value() override;
  void release_text_field() override;
  void focus_canvas() override;
  void redraw() override;

 private:
  void focus(ui::FocusKey key);

  Services services_;
  Editor* editor_ = nullptr;
  ui::SteadyClock clock_;
  ui::win32::SystemClipboard clipboard_;
  ui::FocusHandle canvas_focus_;
  std::optional<ui::View<ui::TextInput>> field_;
  ui::UiTask capture_task_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace nesk::studio::editor
