// The save-folder picker with 20,000 subfolders.
// 1. Reading the folder: list_subfolders (filtering, joining, the sort key and the sort) against
//    a bare FindFirstFileExW/FindNextFileW loop over the same folder; medians and their ratio.
// 2. A frame (build, layout, paint) of the picker page scrolled one row per frame, with 20,000
//    subfolders against 20: only the rows in view are built, so the two should cost about the same.
// Usage: wine folder_picker_bench.exe [listing runs] [frames]

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "studio/panel/settings_view/folder_picker_page.h"
#include "timing.h"
#include "ui/base/clock.h"
#include "ui/text/clipboard.h"
#include "ui/view/view_registry.h"
#include "ui/view/window_core.h"
#include "ui_bench_scene.h"

using namespace nesk;
using namespace nesk::bench;

namespace {

// Number of subfolders made on disk and, in make_folders, the modulus that scatters their numbers.
constexpr int kFolders = 20000;

std::filesystem::path make_folders() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id in the name gives each run its own folder under the temp directory, so two runs
  // at once do not share or delete each other's folders.
  const std::filesystem::path root = std::filesystem::path(temp) / (L"nesk-picker-bench-" + std::to_wstring(GetCurrentProcessId()));
  CreateDirectoryW(root.c_str(), nullptr);
  for (int i = 0; i < kFolders; ++i) {
    // Mixed case and scattered numbers, so that the sort has work to do.
    const int n = (i * 7919) % kFolders;
    // 7919 shares no factor with 20,000, so n takes each value from 0 to 19,999 exactly once.
    // Example: i = 1 gives "Shots 7919" and i = 2 gives "shots 15838". Names therefore never
    // differ only by case, which would collide on a case-insensitive file system.
    const std::wstring name = (i % 2 ? L"Shots " : L"shots ") + std::to_wstring(n);
    CreateDirectoryW((root / name).c_str(), nullptr);
  }
  return root;
}

void remove_folders(const std::filesystem::path& root) {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing, so the results are still
  // printed.
  std::filesystem::remove_all(root, ignored);
}

// Counts every entry the find returns, with no filtering, so on most folders this includes "." and
// "..". FindExInfoBasic skips short names and FIND_FIRST_EX_LARGE_FETCH asks for larger batches,
// which keeps this loop as cheap as a listing can be.
std::size_t bare_enumeration(const std::filesystem::path& root) {
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileExW((root / L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                       FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return 0;
  // Starts at 1 because FindFirstFileExW has already returned the first entry in data.
  std::size_t count = 1;
  while (FindNextFileW(find, &data)) ++count;
  FindClose(find);
  return count;
}

// The picker's text input needs a clipboard: this one reads nothing and accepts writes without
// storing them.
class NoClipboard final : public ui::Clipboard {
 public:
  std::optional<std::wstring> read_text() override { return std::nullopt; }
  core::Status write_text(std::wstring_view) override { return {}; }
};

// One page run: the spread of frame times and the element count of the last frame's tree.
struct FrameRun {
  Spread spread;
  int nodes = 0;
};

// Fills picker.entries directly with made-up paths, so no frame reads the disk and only building,
// layout and painting are timed.
FrameRun page_frames(std::size_t folders, int frames) {
  FixedAdvance measurer;
  NoClipboard clipboard;
  ui::SteadyClock clock;
  ui::ViewRegistry views;
  ui::Globals globals;
  core::Settings settings = core::default_settings();
  const studio::design::Palette palette = studio::design::resolve_palette(settings, globals, 1);
  studio::panel::FolderPicker picker{L"C:\\Users", {}, ui::View<ui::TextInput>::make(views, measurer, clipboard, clock), 1, false};
  for (std::size_t i = 0; i < folders; ++i) picker.entries.push_back(L"C:\\Users\\Shots " + std::to_wstring(i));
  const studio::panel::FolderPickerActions actions{[](std::filesystem::path) {}, [] {}, [] {}};
  ui::WindowCore window(
      [&](ui::RenderContext& cx) {
        studio::panel::PickerPageFrame frame{
            ui::div().size_full().flex_col().padding(16).gap(12).bg(palette.background).text_colour(palette.text)
                .child(ui::div().h(36).shrink(0).child("Save folder")),
            ui::div().rounded(16).padding(ui::Edges{4, 12, 4, 12}).shrink(0)};
        return studio::panel::render_folder_picker(cx, palette, settings, picker, 0b1100, actions, std::move(frame));
      },
      measurer, ui::ResolvedText{ui::Font{"Manrope", 14, 400}, palette.text, ui::TextWrap::Wrap}, globals);
  // Two renders before the lookup, so the tree already holds the "folders" node whose index is
  // then reused for every frame.
  window.resize({365, 436}, 1);
  window.render();
  window.render();
  const int list = window.frame()->tree.find("folders");
  auto frame = [&] {
    const ui::Node& node = window.frame()->tree.node(list);
    const ui::Rect b = node.bounds;
    // The wheel lands 20 units below the list's top edge, centred. Each frame it scrolls one row,
    // and once scroll_offset reaches scroll_max it sends -1e9, large enough to cross the whole
    // list, so any number of frames keeps moving.
    window.wheel({b.x + b.width / 2, b.y + 20},
                 node.scroll_offset >= node.scroll_max ? -1e9f : studio::panel::kFolderRowHeight);
    window.render();
  };
  // Fifty untimed frames let caches and layout settle before timing starts.
  for (int i = 0; i < 50; ++i) frame();
  FrameRun r;
  r.spread = spread_seconds(frames, frame);
  // Counted after the last timed frame: this is the element count printed beside each spread.
  r.nodes = window.frame()->tree.size();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  // Default 15 listing runs and 1000 frames; each argument is read with atoi.
  const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 1000;

  const std::filesystem::path root = make_folders();
  std::size_t listed = 0, found = 0;
  // Warm the file system's caches, then alternate so that both see the same conditions.
  (void)bare_enumeration(root);
  (void)studio::panel::list_subfolders(root);
  std::vector<double> bare, picker;
  // Each iteration times one bare enumeration and then one list_subfolders, so both see the same
  // cache state across the runs.
  for (int i = 0; i < runs; ++i) {
    bare.push_back(median_seconds(1, [&] { found = bare_enumeration(root); }));
    picker.push_back(median_seconds(1, [&] {
      const studio::panel::Listing listing = studio::panel::list_subfolders(root);
      // A failed listing counts as 0 folders rather than stopping the benchmark.
      listed = listing ? listing.value().size() : 0;
    }));
  }
  // The folders are removed before the frame runs, which never read them.
  remove_folders(root);
  std::printf("folder of %d subfolders, %d runs each\n", kFolders, runs);
  // found counts raw entries and listed counts filtered folders, so the two may differ.
  std::printf("bare enumeration   %zu entries: median %.2f ms\n", found, median(bare) * 1e3);
  std::printf("list_subfolders    %zu folders: median %.2f ms\n", listed, median(picker) * 1e3);
  std::printf("listing ratio %.2f\n", median(picker) / median(bare));

  const FrameRun few = page_frames(20, frames);
  const FrameRun many = page_frames(kFolders, frames);
  std::printf("picker page, %d frames, one row scrolled per frame\n", frames);
  std::printf("20 folders      %4d elements: min %.3f ms, median %.3f ms, max %.3f ms\n", few.nodes, few.spread.min * 1e3,
              few.spread.median * 1e3, few.spread.max * 1e3);
  std::printf("20,000 folders  %4d elements: min %.3f ms, median %.3f ms, max %.3f ms\n", many.nodes,
              many.spread.min * 1e3, many.spread.median * 1e3, many.spread.max * 1e3);
  // A ratio near 1 shows that frame cost does not grow with the number of folders.
  std::printf("frame median ratio %.2f\n", many.spread.median / few.spread.median);
  return 0;
}
