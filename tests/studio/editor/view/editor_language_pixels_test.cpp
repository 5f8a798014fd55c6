#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "../command_fixture.h"
#include "editor_window.h"
#include "offscreen.h"
#include "studio/design/fake_windows_look.h"
#include "studio/editor/text_entry.h"
#include "studio/editor/window_capture.h"
#include "text_fit.h"

// The capture window's toolbar, tool options, text bar and status line in English and Russian,
// light and dark, drawn offscreen at scale 1.25 to editor_<scene>[_ru]_<theme>.png, with every
// text showing whole: no label runs out of its button, the toolbar's clip or the window.
namespace nesk::studio::editor {
namespace {

constexpr float kScale = 1.25f;

struct Scene {
  const char* name;
  // The desktop, physical pixels; the toolbar has two rows on one narrower than 1039 at 1.25.
  std::uint32_t width, height;
  bool editing;
  std::function<void(Editor&, EditorWindow&)> set_up;
};

const Scene kScenes[] = {
    {"overlay", 1200, 500, false, [](Editor&, EditorWindow&) {}},
    {"overlay_window", 1200, 500, false, [](Editor& e, EditorWindow&) { e.capture_mode = core::CaptureMode::Window; }},
    {"editing", 1200, 500, true,
     [](Editor& e, EditorWindow&) {
       e.tool = core::Tool::Rectangle;
       e.options_open = true;
       e.toast = tr(e, "Сохранено", "Saved") + " · tavrin.nesk_2026-05-14_10-31-07.123.png";
     }},
    {"two_rows", 800, 500, true,
     [](Editor& e, EditorWindow&) {
       e.tool = core::Tool::Select;
       e.options_open = true;
       e.toast = tr(e, "Файл не записан", "Could not save") + " · " +
                 tr(e, "Отказано в доступе. (os error 5)", "Access is denied. (os error 5)");
     }},
    // A small monitor: the toolbar at its narrowest two rows, and a failure too long for one line,
    // worded as a failed window capture words it.
    {"narrow", 640, 500, true,
     [](Editor& e, EditorWindow&) {
       e.tool = core::Tool::Blur;
       e.options_open = true;
       on_frame_captured(e, core::Error{"No frame received from Windows", {"timed out waiting on channel"}}, 0, 0);
     }},
    {"text_bar", 1200, 500, true,
     [](Editor& e, EditorWindow& window) {
       e.tool = core::Tool::Text;
       begin_text(e, {200, 240});
       window.host().open_text_field("", tr(e, "Текст на снимке", "Screenshot text"));
     }},
};

class EditorLanguages : public CommandFixture, public ::testing::WithParamInterface<std::tuple<bool, core::Language>> {
 protected:
  // An editor over a picture of a one-monitor desktop, the cursor in its middle, in the
  // language and theme of the test, without motion.
  Editor over_desktop(const Scene& scene, bool dark, core::Language language) {
    const auto image = std::make_shared<const core::Bitmap>(testing::smooth_picture(scene.width, scene.height));
    DesktopCapture d;
    d.monitors = {{{0, 0, scene.width, scene.height}, nullptr}};
    d.size = {scene.width, scene.height};
    d.image = image;
    d.cursor = {scene.width / 2.0f, scene.height / 2.0f};
    core::Settings settings = english();
    settings.language = language;
    settings.theme = dark ? core::Theme::Dark : core::Theme::Light;
    Editor e(std::move(d), settings, L"C:\\data", design::Palette{}, kScale, core::CaptureMode::Region, host, ui::Instant{});
    if (scene.editing) load_capture(e, image, {60, 160, scene.width / 2, scene.height / 2});
    e.palette = design::resolve_palette(e.settings, ui::Globals{}, 1, design::FakeWindowsLook{});
    e.palette.motion = 0;
    return e;
  }
};

TEST_P(EditorLanguages, EveryBarShowsItsTextsWhole) {
  const auto [dark, language] = GetParam();
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    Editor e = over_desktop(scene, dark, language);
    EditorWindow window(e, kScale, offscreen.text());
    scene.set_up(e, window);
    const core::Bitmap shot = offscreen.render(window.render(true), window.logical_size(), kScale);
    ASSERT_FALSE(shot.pixels.empty());
    ui::testing::save_png(shot, std::string("editor_") + scene.name + (language == core::Language::Ru ? "_ru" : "") +
                                    (dark ? "_dark.png" : "_light.png"));

    EXPECT_TRUE(window.bounds("capture-toolbar"));
    EXPECT_EQ(window.bounds("tool-options").has_value(), e.options_open && !e.text_edit);
    EXPECT_EQ(window.bounds("text-bar").has_value(), e.text_edit.has_value());
    const std::optional<ui::Rect> status = window.bounds("status");
    EXPECT_EQ(status.has_value(), !scene.editing || e.toast.has_value());
    // The status pill stands 23 above the bottom edge, however many lines it holds.
    if (status) {
      EXPECT_NEAR(status->bottom(), window.logical_size().height - 23, 0.5f);
    }
    // No text of the capture window is meant to be cut with "…".
    const ui::testing::TextFit fit = ui::testing::check_text_fit(window.tree(), offscreen.text(), window.logical_size());
    EXPECT_TRUE(fit.faults.empty()) << ui::testing::describe(fit);
    EXPECT_TRUE(fit.cut_with_ellipsis.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(ThemesAndLanguages, EditorLanguages,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values(core::Language::En, core::Language::Ru)));

}  // namespace
}  // namespace nesk::studio::editor
