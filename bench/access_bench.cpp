// UI Automation's cost: a client's full walk of the panel's Appearance page and of the capture
// toolbar while editing, answered by the window's providers in-process (the fragments built
// from the frame, then for every fragment its navigation, control type, name, automation id,
// states, bounds and runtime id), beside one frame of the same view (built, laid out and
// painted). Medians in microseconds.
// Usage: wine access_bench.exe [runs]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "null_editor_host.h"
#include "studio/editor/editor.h"
#include "studio/editor/editor_export.h"
#include "studio/editor/view/editor_toolbar.h"
#include "studio/editor/view/toolbar_geometry.h"
#include "studio/panel/panel_view.h"
#include "studio/panel/window_panel_host.h"
#include "timing.h"
#include "ui/view/window_core.h"
#include "ui/win32/automation_bridge.h"
#include "ui/win32/text_system.h"
#include "ui/win32/uia_declarations.h"

using namespace nesk;
namespace win32 = nesk::ui::win32;

namespace {

// The default text style handed to both windows below: Manrope at size 14 and weight 400, colour
// rgb(0), wrapping text.
const ui::ResolvedText kWindowText{ui::Font{"Manrope", 14, 400}, ui::rgb(0), ui::TextWrap::Wrap};

// Every fragment below `fragment`, depth first, as a client reads it; the count of fragments.
int walk(IRawElementProviderFragment* fragment) {
  // The fragment itself counts as 1, and each child adds the count of its own subtree. A root with
  // two childless children therefore returns 3.
  int count = 1;
  IRawElementProviderSimple* simple = nullptr;
  // Property values are read through the simple-provider interface taken from the fragment. That
  // reference is released once all seven reads are done.
  fragment->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&simple));
  // Each value goes into a fresh VARIANT and is cleared at once, which frees any string the
  // provider allocated for it. The values are thrown away because only the cost of producing them
  // is measured.
  for (PROPERTYID id : {UIA_ControlTypePropertyId, UIA_NamePropertyId, UIA_AutomationIdPropertyId, UIA_IsEnabledPropertyId,
                        UIA_IsOffscreenPropertyId, UIA_HasKeyboardFocusPropertyId, UIA_IsKeyboardFocusablePropertyId}) {
    VARIANT v;
    VariantInit(&v);
    simple->GetPropertyValue(id, &v);
    VariantClear(&v);
  }
  simple->Release();
  UiaRect box;
  // The bounds are fetched and dropped, as a client's tree walk would ask for them.
  fragment->get_BoundingRectangle(&box);
  SAFEARRAY* runtime_id = nullptr;
  fragment->GetRuntimeId(&runtime_id);
  // The caller owns the runtime id array, so it is destroyed here after every query that returned
  // one.
  if (runtime_id != nullptr) SafeArrayDestroy(runtime_id);
  IRawElementProviderFragment* child = nullptr;
  // Children are reached as first child, then next sibling of each child. The sibling is fetched
  // before the child is released because the child answers that navigation.
  fragment->Navigate(NavigateDirection_FirstChild, &child);
  while (child != nullptr) {
    count += walk(child);
    IRawElementProviderFragment* next = nullptr;
    child->Navigate(NavigateDirection_NextSibling, &next);
    child->Release();
    child = next;
  }
  return count;
}

// Medians in microseconds of one frame and of one full walk, and the fragment count of the last
// walk.
struct Figures {
  double frame_us;
  double walk_us;
  int fragments;
};

// One frame of the view, and a walk of it from a fresh frame each time.
Figures measure(ui::WindowCore& window, int runs) {
  // The bridge gets a null first argument, a scale callback that returns 1.25 for both views, and
  // a callback that does nothing. It lives only for this measurement, beside the window it reads.
  win32::AutomationBridge bridge(nullptr, window, [] { return 1.25f; }, [] {});
  // One frame is rendered before any timing, so that the tree exists and the first frame's cost
  // stays out of the median.
  window.request_frame();
  (void)window.render();
  // Every timed frame is requested first, so that render builds, lays out and paints the view
  // again rather than returning early.
  const double frame = bench::median_seconds(runs, [&] {
    window.request_frame();
    (void)window.render();
  });
  int fragments = 0;
  std::vector<double> walks;
  // Each walk follows a fresh frame rendered outside its timed span. The timer covers taking the
  // root provider, the whole walk and the releases.
  for (int i = 0; i < runs; ++i) {
    window.request_frame();
    (void)window.render();
    const auto start = std::chrono::steady_clock::now();
    IUnknown* root = bridge.root_provider();
    IRawElementProviderFragment* fragment = nullptr;
    root->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&fragment));
    // The view is the same in every run, so the count kept from the last walk stands for all of
    // them.
    fragments = walk(fragment);
    fragment->Release();
    root->Release();
    walks.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Seconds become microseconds here: a median walk of 0.0004 s is reported as 400.0.
  return {frame * 1e6, bench::median(walks) * 1e6, fragments};
}

// The last column is walk over frame: a 300 us walk beside a 600 us frame prints 0.50.
void print(const char* what, const Figures& f) {
  std::printf("%-28s %4d fragments  walk %8.1f us  frame %8.1f us  walk/frame %.2f\n", what, f.fragments, f.walk_us,
              f.frame_us, f.walk_us / f.frame_us);
}

}  // namespace

int main(int argc, char** argv) {
  // The first argument is the number of runs, default 200.
  const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  // The windows measure text through DirectWrite, so without it there is nothing to measure and
  // the program exits with 1.
  auto text = win32::TextSystem::create();
  if (!text) {
    std::fprintf(stderr, "access_bench: no DirectWrite\n");
    return 1;
  }

  {
    // Each view gets its own block, so its globals, host, window and bridge are destroyed before
    // the next view is built.
    ui::Globals globals;
    core::Settings settings = core::default_settings();
    // Updates are off and the language is fixed to English, so the page shows the same content on
    // every machine.
    settings.auto_updates = false;
    settings.language = core::Language::En;
    studio::panel::WindowPanelHost host{studio::panel::WindowPanelHost::Services{}};
    studio::panel::Panel panel(studio::panel::PanelStart{settings, true, false, std::nullopt}, host);
    // The panel opens on the Appearance settings page, the page being walked.
    studio::panel::set_page(panel, studio::panel::PanelPage::of(studio::panel::SettingsSection::Appearance));
    panel.palette.motion = 0;
    // An empty backdrop cell: no backdrop pixels are given to the view.
    studio::design::BackdropCell backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>();
    ui::WindowCore window(
        [&](ui::RenderContext& cx) {
          // Both callbacks apply a change to the panel at once, on the calling thread. try_act
          // drops the bool the change returns.
          const studio::panel::PanelAct act = [&](std::function<void(studio::panel::Panel&)> change) { change(panel); };
          const studio::panel::PanelTry try_act = [&](std::function<bool(studio::panel::Panel&)> change) { change(panel); };
          return studio::panel::render_panel(cx, panel, host.focus_handle(), act, try_act, backdrop, {});
        },
        *text.value(), kWindowText, globals);
    // The size of 365 x 436 is the one bare_window's window uses. The scale of 1.25 matches the
    // bridge's callback.
    window.resize({365, 436}, 1.25f);
    print("panel: Appearance page", measure(window, runs));
  }

  {
    ui::Globals globals;
    bench::NullEditorHost host;
    core::Settings settings = core::default_settings();
    settings.language = core::Language::En;
    // An opaque white 1920 x 1080 picture: every one of its 4-byte pixels is 255, 255, 255, 255.
    auto image = std::make_shared<const core::Bitmap>(core::Bitmap{1920, 1080, std::vector<std::uint8_t>(1920 * 1080 * 4, 255)});
    studio::DesktopCapture d;
    // One monitor covers the whole desktop, and the cursor sits at its centre, 960 by 540.
    d.monitors = {{{0, 0, 1920, 1080}, nullptr}};
    d.size = {1920, 1080};
    d.cursor = {960, 540};
    d.image = image;
    studio::editor::Editor e(std::move(d), settings, L"C:\\data", studio::design::Palette{}, 1, core::CaptureMode::Region,
                             host, std::chrono::steady_clock::now());
    // Loading a region of the picture puts the editor in its editing state, where the toolbar is
    // shown.
    studio::editor::load_capture(e, image, {400, 300, 600, 400});
    e.palette.motion = 0;
    studio::design::BackdropCell backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>();
    ui::WindowCore window(
        [&](ui::RenderContext& cx) {
          // The geometry is worked out again on every frame, at scale 1, the scale the window is
          // resized to below.
          const studio::editor::ToolbarGeometry g = studio::editor::toolbar_geometry(e, 1);
          return ui::div().size_full().child(
              studio::editor::editor_toolbar(e, g, backdrop, cx, [&](std::function<void(studio::editor::Editor&)> f) { f(e); }));
        },
        *text.value(), kWindowText, globals);
    window.resize({1920, 1080}, 1);
    print("editor: toolbar, editing", measure(window, runs));
  }
  return 0;
}
