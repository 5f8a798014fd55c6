#include "ui/win32/application.h"

#include <algorithm>
#include <thread>

#include "ui/win32/direct2d_factory.h"

namespace nesk::ui::win32 {

core::Result<std::unique_ptr<Application>> Application::create() {
  std::unique_ptr<Application> app(new Application());
  core::Result<core::ComPtr<ID2D1Factory>> factory = create_direct2d_factory();
  if (!factory) return factory.error();
  app->factory_ = std::move(factory).value();
  core::Result<std::unique_ptr<TextSystem>> text = TextSystem::create();
  if (!text) return text.error();
  app->text_ = std::move(text).value();
  app->renderer_ = std::make_unique<Renderer>(app->factory_, *app->text_);

  Application* self = app.get();
  core::Result<std::unique_ptr<WakeWindow>> wake = WakeWindow::create(
      [self] { self->foreground_->run_pending(); }, [self](UINT_PTR timer) { self->timers_->fire(timer); });
  if (!wake) return wake.error();
  app->wake_ = std::move(wake).value();
  app->timers_ = std::make_unique<Timers>(app->wake_->handle());
  app->foreground_ = std::make_unique<ForegroundExecutor>([wake_window = app->wake_.get()] { wake_window->wake(); });
  app->background_ = std::make_unique<BackgroundPool>(background_thread_count(std::thread::hardware_concurrency()));
  return app;
}

Application::~Application() {
  // Windows first: their closed observers may still reach the views and tasks.
  windows_.for_each([](WindowId, std::unique_ptr<Window>& window) { window.reset(); });
  windows_ = {};
}

int Application::run(const std::function<void(Application&)>& launch) {
  if (launch) launch(*this);
  schedule_frames();
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // Whatever the message did (a notify, a task) may have asked any window for a frame.
    schedule_frames();
  }
  return static_cast<int>(message.wParam);
}

void Application::quit(int code) { PostQuitMessage(code); }

core::Result<WindowId> Application::open_window(const WindowOptions& options, const RootBuilder& builder) {
  // The id is known before the window exists, so that its end can free the slot.
  const WindowId id = windows_.insert(nullptr);
  const WindowServices services{factory_.get(), text_.get(), renderer_.get(), &views_, &globals_, monitors_};
  // The slot is freed by a task: the window object is still inside its own procedure.
  core::Result<std::unique_ptr<Window>> window = Window::create(
      options, builder, services, [this, id] { foreground_->post([this, id] { (void)windows_.remove(id); }); });
  if (!window) {
    (void)windows_.remove(id);
    return window.error();
  }
  *windows_.get(id) = std::move(window).value();
  return id;
}

Window* Application::window(WindowId id) {
  std::unique_ptr<Window>* slot = windows_.get(id);
  if (slot == nullptr || !*slot || (*slot)->native_handle() == nullptr) return nullptr;
  return slot->get();
}

void Application::schedule_frames() {
  windows_.for_each([](WindowId, std::unique_ptr<Window>& window) {
    if (window) window->schedule_frame();
  });
}

}  // namespace nesk::ui::win32
