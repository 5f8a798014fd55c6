// The capture editor's two heavy moments, each beside the least it could cost, measured in the
// same run with rounds interleaved so that a busy machine slows both alike:
// - its first frame at 1920 x 1080 and 3840 x 2160 (the editor and its image tiles made, the
//   frame built and painted, replayed into an offscreen target and waited for), against the
//   replay of one image of the whole desktop, uploaded afresh in the same way;
// - Done on a 3840 x 2160 crop (rendered, encoded to PNG, written to a file, put on the
//   clipboard), against one PNG encode of the crop into memory.
// Usage: wine editor_bench.exe [rounds]

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/document/render.h"
#include "core/export/byte_sink.h"
#include "core/export/clipboard.h"
#include "core/export/image_file.h"
#include "core/export/png_encoder.h"
#include "screenshot.h"
#include "studio/editor/editor_export.h"
#include "studio/editor/view/canvas_paint.h"
#include "studio/editor/view/editor_panels.h"
#include "studio/editor/view/editor_toolbar.h"
#include "studio/editor/view/window_host.h"
#include "null_editor_host.h"
#include "timing.h"
#include "ui/image/image_paint.h"
#include "ui/view/window_core.h"
#include "ui/win32/direct2d_factory.h"
#include "ui/win32/offscreen_target.h"
#include "ui/win32/renderer.h"
#include "ui/win32/text_system.h"

namespace {

using namespace nesk;
using namespace nesk::studio;
using namespace nesk::studio::editor;
namespace win32 = nesk::ui::win32;

// Times in seconds, one entry per round after the warm-up. work and baseline always grow together.
struct Figures {
  std::vector<double> work;
  std::vector<double> baseline;
  // Of the work, where there are parts: the editor and its tiles made, the frame built and
  // painted, the replay.
  std::vector<std::array<double, 3>> parts;
};

// Prints min, median and max for the work and its baseline, then the ratio of their medians. The
// part medians are printed only when parts were recorded; done records none.
void report(const char* what, const char* baseline, const Figures& f) {
  const auto spread = [](const std::vector<double>& s) {
    const auto [low, high] = std::minmax_element(s.begin(), s.end());
    return bench::Spread{*low, bench::median(s), *high};
  };
  const bench::Spread w = spread(f.work), b = spread(f.baseline);
  std::printf("%s: %.2f / %.2f / %.2f ms (min / median / max)\n", what, w.min * 1e3, w.median * 1e3, w.max * 1e3);
  std::printf("  %s: %.2f / %.2f / %.2f ms\n", baseline, b.min * 1e3, b.median * 1e3, b.max * 1e3);
  std::printf("  ratio of medians: %.2f\n", w.median / b.median);
  if (f.parts.empty()) return;
  // Turns the per-round triples into three columns, so each part gets its own median.
  std::array<std::vector<double>, 3> parts;
  for (const auto& p : f.parts) {
    for (std::size_t i = 0; i < 3; ++i) parts[i].push_back(p[i]);
  }
  std::printf("  medians of its parts: editor and tiles %.2f ms, frame built and painted %.2f ms, replay %.2f ms\n",
              bench::median(parts[0]) * 1e3, bench::median(parts[1]) * 1e3, bench::median(parts[2]) * 1e3);
}

// The layers render_editor puts on the capture window, in its order; the handlers are left out.
ui::Element editor_layers(Editor& e, WindowEditorHost& host, const design::BackdropCell& backdrop, ui::RenderContext& cx) {
  // The same scale feeds the toolbar geometry, the canvas frame and the size label.
  const float s = cx.scale();
  const ToolbarGeometry g = toolbar_geometry(e, s);
  // An act that ignores every change, so nothing a layer triggers alters the editor while it is
  // measured.
  const EditorAct act = [](std::function<void(Editor&)>) {};
  ui::Element root = ui::div().size_full().bg(ui::rgb(0x121A22)).font_family("Manrope").text_colour(
      design::surface_palette(e.palette).text);
  // The canvas frame is computed once, when the tree is built; painting only replays it into the
  // display list.
  root = std::move(root).child(ui::div().absolute().left(ui::px(0)).top(ui::px(0)).size_full().on_paint(
      [frame = canvas_frame(e, s)](const ui::Rect&, ui::DisplayList& list, ui::FrameContext&) { paint_canvas(frame, list); }));
  if (auto label = size_label(e, s)) root = std::move(root).child(std::move(*label));
  root = std::move(root).child(editor_toolbar(e, g, backdrop, cx, act));
  if (auto bar = editor_bar(e, g, host, backdrop, cx, act)) root = std::move(root).child(std::move(*bar));
  if (auto status = status_line(e, g)) root = std::move(root).child(std::move(*status));
  return root;
}

// One monitor the size of the image, with the cursor at its centre: a 3840 x 2160 image puts it at
// 1920, 1080.
DesktopCapture desktop(std::shared_ptr<const core::Bitmap> image) {
  DesktopCapture d;
  const std::uint32_t w = image->width, h = image->height;
  d.monitors = {{{0, 0, w, h}, nullptr}};
  d.size = {w, h};
  d.cursor = {w * 0.5f, h * 0.5f};
  d.image = std::move(image);
  return d;
}

// Made once in main and shared by every measurement, so the device and text system are not part of
// any round.
struct Gpu {
  core::ComPtr<ID2D1Factory> factory;
  std::unique_ptr<win32::TextSystem> text;
  core::ComPtr<ID3D11Device> device;
};

Figures first_frame(Gpu& gpu, std::uint32_t width, std::uint32_t height, int rounds) {
  // One picture per size, shared by every round and by both the work and the baseline.
  const auto image = std::make_shared<const core::Bitmap>(bench::screenshot(width, height));
  auto target = win32::OffscreenTarget::create(gpu.factory.get(), gpu.device.get(), width, height);
  if (!target) {
    std::fprintf(stderr, "editor_bench: %s\n", target.error().full_text().c_str());
    std::exit(1);
  }
  win32::Renderer renderer(gpu.factory, *gpu.text);
  const ui::Size size{static_cast<float>(width), static_cast<float>(height)};
  // Both the editor's frame and the baseline go through this replay, at scale 1, onto opaque
  // black.
  const auto replay = [&](const ui::DisplayList& list) {
    win32::TargetBitmaps bitmaps;  // fresh: every image is uploaded as in a first frame
    (void)renderer.render(target.value().target(), bitmaps, list, 1, ui::Rgba{0, 0, 0, 1});
    (void)target.value().read_pixels();  // waits for the device
  };
  core::Settings settings = core::default_settings();
  settings.language = core::Language::En;
  ui::Globals globals;
  const design::Palette palette = design::resolve_palette(settings, globals, 1);

  Figures f;
  for (int round = 0; round <= rounds; ++round) {
    double made = 0, painted = 0;
    // A single timed run, split inside the lambda at t0, t1 and t2.
    const double editor = bench::median_seconds(1, [&] {
      const auto t0 = std::chrono::steady_clock::now();
      bench::NullEditorHost host;
      Editor e(desktop(image), settings, L"C:\\data", palette, 1, core::CaptureMode::Region, host,
               std::chrono::steady_clock::now());
      const auto t1 = std::chrono::steady_clock::now();
      WindowEditorHost bars{WindowEditorHost::Services{}};
      auto backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>(ui::GlassBackdrop{image, 0, 0, ui::new_image_id()});
      ui::WindowCore window([&](ui::RenderContext& cx) { return editor_layers(e, bars, backdrop, cx); }, *gpu.text,
                            {ui::Font{"Manrope", 14, 400}, ui::rgb(0xFFFFFF), ui::TextWrap::Wrap}, globals);
      window.resize(size, 1);
      const ui::DisplayList list = window.render();
      const auto t2 = std::chrono::steady_clock::now();
      replay(list);
      made = std::chrono::duration<double>(t1 - t0).count();
      painted = std::chrono::duration<double>(t2 - t1).count();
    });
    // Replay is whatever remains of the run: a 50 ms run with 10 ms made and 15 ms painted gives
    // 25 ms. That remainder also covers the teardown of the editor, host and window when the
    // lambda ends.
    f.parts.push_back({made, painted, editor - made - painted});
    // A single image stretched over the whole size, under a new id each time, so it too is
    // uploaded afresh.
    const double plain = bench::median_seconds(1, [&] {
      ui::DisplayList list;
      ui::paint_image(ui::new_image_id(), image, ui::Rect{0, 0, size.width, size.height}, ui::ImageFit::Stretch,
                      ui::Corners{}, list);
      replay(list);
    });
    if (round == 0) continue;  // warms the device, the text formats and the caches up
    f.work.push_back(editor);
    f.baseline.push_back(plain);
  }
  return f;
}

// Autosave into a temporary folder, with copying on Done. The host is attached to the editor, so
// finish can save and copy through it.
Figures done(int rounds) {
  const auto image = std::make_shared<const core::Bitmap>(bench::screenshot(3840, 2160));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "nesk-editor-bench";
  std::filesystem::create_directories(folder);
  core::Settings settings = core::default_settings();
  settings.autosave = true;
  settings.copy = core::CopyPolicy::OnDone;
  settings.folder = folder;
  WindowEditorHost host{WindowEditorHost::Services{}};
  Editor e(desktop(image), settings, folder, design::Palette{}, 1, core::CaptureMode::Region, host,
           std::chrono::steady_clock::now());
  host.attach(&e);
  core::Bitmap crop;

  Figures f;
  for (int round = 0; round <= rounds; ++round) {
    // Each round reloads the whole picture and replaces the annotations, so every Done works on
    // the same document.
    load_capture(e, image, {0, 0, 3840, 2160});
    // A rectangle whose second corner is set to 1400, 900 and an arrow whose second point is set
    // to 1450, 950, both in the same colour.
    core::Annotation box = core::new_annotation(core::Tool::Rectangle, 400, 300, 4, core::Rgb{236, 76, 89});
    box.x1 = 1400;
    box.y1 = 900;
    core::Annotation arrow = core::new_annotation(core::Tool::Arrow, 2000, 1600, 6, core::Rgb{236, 76, 89});
    arrow.x1 = 1450;
    arrow.y1 = 950;
    e.document->annotations = {box, arrow};
    // The crop is rendered outside the timing, for the baseline encode below.
    crop = core::render_cropped(*e.document);
    const double finished = bench::median_seconds(1, [&] { finish(e); });
    // A Done that neither saved nor copied would time the wrong work, so the run stops and prints
    // the toast, if there is one.
    if (!e.saved_path || !e.copied) {
      std::fprintf(stderr, "editor_bench: Done did not save and copy: %s\n", e.toast ? e.toast->c_str() : "");
      std::exit(1);
    }
    // Each round's file is removed, so the folder never holds more than one.
    std::filesystem::remove(*e.saved_path);
    const double encoded = bench::median_seconds(1, [&] {
      core::VectorSink sink;
      (void)core::encode_png(crop, sink);
    });
    if (round == 0) continue;
    f.work.push_back(finished);
    f.baseline.push_back(encoded);
  }
  // Where the time goes, once each.
  const auto ms = [](auto&& work) { return bench::median_seconds(1, work) * 1e3; };
  std::vector<std::uint8_t> png;
  std::optional<std::filesystem::path> saved;
  const double rendered = ms([&] { crop = core::render_cropped(*e.document); });
  const double written = ms([&] {
    // png is handed to both save_to_folder and copy_to_clipboard, so the clipboard step gets
    // whatever bytes the save left in it.
    auto path = core::save_to_folder(std::nullopt, settings, crop, &png);
    if (path) saved = path.value();
  });
  const double dib = ms([&] { (void)core::dibv5_block(crop); });
  const double copied = ms([&] { (void)core::copy_to_clipboard(nullptr, crop, png); });
  // The bitmap block alone handed to the clipboard: under Wine its server copies the block,
  // where Windows only takes the handle.
  const std::vector<double> handed = bench::sample_seconds(5, [&] {
    // 124 is the size of a BITMAPV5HEADER, so the block is as large as a CF_DIBV5 of the crop; its
    // contents are never written.
    const std::size_t size = 124 + crop.pixels.size();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr || !OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // On success the clipboard owns the block; on failure it is still the caller's and is freed
    // here.
    if (SetClipboardData(CF_DIBV5, block) == nullptr) GlobalFree(block);
    CloseClipboard();
  });
  const double handover = bench::median(handed) * 1e3;
  std::printf("Done's parts: render %.1f ms, PNG and file %.1f ms, clipboard %.1f ms (of which the DIB block %.1f ms, "
              "the hand-over of a bitmap block %.1f ms)\n",
              rendered, written, copied, dib, handover);
  // A 400 ms Done with a 100 ms hand-over and a 150 ms encode prints 300.0 ms and 2.00 times.
  std::printf("  Done less that hand-over: %.1f ms, %.2f times the encode\n", bench::median(f.work) * 1e3 - handover,
              (bench::median(f.work) * 1e3 - handover) / (bench::median(f.baseline) * 1e3));
  // Removes the folder along with the file the timed save wrote into it.
  std::filesystem::remove_all(folder);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  // The first argument is the number of timed rounds, default 9. Each measurement runs one extra
  // warm-up round.
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
  auto factory = win32::create_direct2d_factory();
  auto text = win32::TextSystem::create();
  auto device = win32::OffscreenTarget::create_device();
  if (!factory || !text || !device) {
    std::fprintf(stderr, "editor_bench: no Direct2D, DirectWrite or Direct3D device\n");
    return 1;
  }
  // All three resources were checked above, so their values can be taken here.
  Gpu gpu{factory.value(), std::move(text.value()), device.value()};
  report("first frame of the editor at 1920 x 1080", "one whole-desktop image replayed",
         first_frame(gpu, 1920, 1080, rounds));
  report("first frame of the editor at 3840 x 2160", "one whole-desktop image replayed",
         first_frame(gpu, 3840, 2160, rounds));
  report("Done on a 3840 x 2160 crop (render, PNG, file, clipboard)", "one PNG encode of the crop", done(rounds));
  return 0;
}
