#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/recent.h"
#include "support/painted_window.h"
#include "support/temp_folder.h"
#include "studio_process.h"
#include "ui/win32/wic_image_decoder.h"

// The capture editor end to end: nesk-studio.exe from a portable folder, driven with real input
// through SendInput on the test display, judged by the clipboard, the save folder and the exit.
namespace nesk::studio {
namespace {

using namespace std::chrono_literals;

core::Bitmap crop(const core::Bitmap& image, int x, int y, int w, int h) {
  core::Bitmap out{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
  for (int row = 0; row < h; ++row) {
    std::memcpy(out.pixels.data() + std::size_t(row) * w * 4, image.pixels.data() + (std::size_t(y + row) * image.width + x) * 4,
                std::size_t(w) * 4);
  }
  return out;
}

// A studio for a capture, with settings that copy on Done and save into `save_folder`.
PortableStudio capture_studio(const std::filesystem::path& save_folder) {
  std::string escaped;
  for (char c : save_folder.string()) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return PortableStudio(L"--capture", "{\"language\": \"En\", \"copy\": \"OnDone\", \"autosave\": true, \"motion\": 0, \"folder\": \"" +
                                          escaped + "\"}");
}

void drag(POINT from, POINT to) {
  send_mouse(0, from);
  send_mouse(MOUSEEVENTF_LEFTDOWN, from);
  for (int i = 1; i <= 8; ++i) send_mouse(0, {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
  settle(100ms);
  send_mouse(MOUSEEVENTF_LEFTUP, to);
  settle(200ms);
}

void send_key(WORD key, bool ctrl = false) { press(ctrl ? std::vector<WORD>{VK_CONTROL, key} : std::vector<WORD>{key}); }

// The clipboard's bitmap (CF_DIBV5, top-down or bottom-up) as opaque RGBA, and its "PNG" block.
std::optional<core::Bitmap> clipboard_bitmap() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<core::Bitmap> out;
  if (HANDLE data = GetClipboardData(CF_DIBV5)) {
    const auto* header = static_cast<const BITMAPV5HEADER*>(GlobalLock(data));
    if (header != nullptr && header->bV5BitCount == 32) {
      const std::uint32_t w = static_cast<std::uint32_t>(header->bV5Width);
      const bool top_down = header->bV5Height < 0;
      const std::uint32_t h = static_cast<std::uint32_t>(top_down ? -header->bV5Height : header->bV5Height);
      const auto* pixels = reinterpret_cast<const std::uint8_t*>(header) + header->bV5Size +
                           (header->bV5Compression == BI_BITFIELDS && header->bV5Size == sizeof(BITMAPINFOHEADER) ? 12 : 0);
      core::Bitmap b{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
      for (std::uint32_t row = 0; row < h; ++row) {
        const std::uint8_t* src = pixels + std::size_t(top_down ? row : h - 1 - row) * w * 4;
        for (std::uint32_t x = 0; x < w; ++x) {
          std::uint8_t* d = b.pixels.data() + (std::size_t(row) * w + x) * 4;
          d[0] = src[x * 4 + 2], d[1] = src[x * 4 + 1], d[2] = src[x * 4], d[3] = 255;
        }
      }
      out = std::move(b);
    }
    GlobalUnlock(data);
  }
  CloseClipboard();
  return out;
}

std::vector<std::uint8_t> clipboard_png() {
  std::vector<std::uint8_t> bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE data = GetClipboardData(RegisterClipboardFormatW(L"PNG"))) {
    const auto* p = static_cast<const std::uint8_t*>(GlobalLock(data));
    if (p != nullptr) bytes.assign(p, p + GlobalSize(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return bytes;
}

std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
  return files;
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

core::Bitmap opaque(core::Bitmap b) {
  for (std::size_t i = 3; i < b.pixels.size(); i += 4) b.pixels[i] = 255;
  return b;
}

// Two painted windows side by side: a pattern whose pixels are known on screen.
struct Pattern {
  testing::PaintedWindow left{RECT{200, 150, 500, 350}, RGB(220, 40, 120)};
  testing::PaintedWindow right{RECT{500, 150, 700, 350}, RGB(40, 180, 90)};
};

// Waits until the editor's first frame is on screen (the whole desktop dimmed).
bool editor_shown(const core::Bitmap& before) {
  return pump_until([&] {
    const core::Bitmap now = screen_shot(nullptr);
    return now.width == before.width && now.pixels != before.pixels;
  }, 30s);
}

std::uint32_t clipboard_sequence() { return GetClipboardSequenceNumber(); }

TEST(CaptureEditorProgram, RegionCopyBrushUndoSaveAndDone) {
  testing::TempFolder temp;
  const std::filesystem::path saves = temp.path() / L"saves";
  Pattern pattern;
  testing::pump_messages(200);
  const core::Bitmap before = screen_shot("editor_0_before.png");
  ASSERT_GT(before.width, 0u);

  PortableStudio studio = capture_studio(saves);
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before));
  screen_shot("editor_1_overlay.png");

  drag({300, 200}, {600, 300});
  screen_shot("editor_2_region.png");

  std::uint32_t sequence = clipboard_sequence();
  send_key('C', true);
  ASSERT_TRUE(pump_until([&] { return clipboard_sequence() != sequence; }, 10s));
  std::optional<core::Bitmap> copied = clipboard_bitmap();
  ASSERT_TRUE(copied);
  EXPECT_EQ(*copied, crop(before, 300, 200, 300, 100));

  send_key('B');
  drag({350, 230}, {550, 270});
  screen_shot("editor_3_brush.png");
  const core::Bitmap with_stroke = screen_shot(nullptr);
  send_key('Z', true);
  settle(300ms);
  screen_shot("editor_4_undo.png");
  EXPECT_NE(screen_shot(nullptr).pixels, with_stroke.pixels);
  send_key('Y', true);
  settle(300ms);
  EXPECT_EQ(screen_shot("editor_5_redo.png").pixels, with_stroke.pixels);

  send_key('S', true);
  ASSERT_TRUE(pump_until([&] { return files_in(saves).size() == 1; }, 10s));
  const std::filesystem::path saved = files_in(saves)[0];
  EXPECT_EQ(saved.extension(), L".png");
  const std::vector<std::filesystem::path> recent = core::load_recent(studio.data());
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_TRUE(std::filesystem::equivalent(recent[0], saved));
  screen_shot("editor_6_saved.png");

  sequence = clipboard_sequence();
  send_key(VK_RETURN);
  EXPECT_EQ(studio.wait(20s), DWORD{0});
  EXPECT_EQ(files_in(saves).size(), 1u);
  ASSERT_TRUE(pump_until([&] { return clipboard_sequence() != sequence; }, 10s));
  const std::vector<std::uint8_t> file = read_bytes(saved);
  EXPECT_EQ(clipboard_png(), file);
  core::Result<core::Bitmap> decoded = ui::win32::decode_image_file(saved);
  ASSERT_TRUE(decoded);
  copied = clipboard_bitmap();
  ASSERT_TRUE(copied);
  EXPECT_EQ(*copied, opaque(decoded.value()));
  EXPECT_EQ(decoded.value().width, 300u);
  EXPECT_EQ(decoded.value().height, 100u);
  // The stroke is in the picture: it differs from the plain pattern.
  EXPECT_NE(opaque(decoded.value()), crop(before, 300, 200, 300, 100));
}

TEST(CaptureEditorProgram, WindowModePicksThePatternWindow) {
  testing::TempFolder temp;
  Pattern pattern;
  testing::pump_messages(200);
  const core::Bitmap before = screen_shot(nullptr);
  PortableStudio studio = capture_studio(temp.path() / L"saves");
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before));
  send_key('2');
  send_mouse(0, {600, 250});
  settle(300ms);
  screen_shot("editor_7_window_mode.png");
  send_mouse(MOUSEEVENTF_LEFTDOWN, {600, 250});
  send_mouse(MOUSEEVENTF_LEFTUP, {600, 250});
  settle(1000ms);
  screen_shot("editor_8_window_picked.png");
  const std::uint32_t sequence = clipboard_sequence();
  send_key(VK_RETURN);
  EXPECT_EQ(studio.wait(20s), DWORD{0});
  ASSERT_TRUE(pump_until([&] { return clipboard_sequence() != sequence; }, 10s));
  const std::optional<core::Bitmap> copied = clipboard_bitmap();
  ASSERT_TRUE(copied);
  ASSERT_EQ(copied->width, 200u);
  ASSERT_EQ(copied->height, 200u);
  // Under Wine the stand-in capture copies the window's screen area, on which the editor's own
  // 1 px border lies; the system capture on Windows sees the window alone.
  EXPECT_EQ(crop(*copied, 1, 1, 198, 198), crop(before, 501, 151, 198, 198));
}

TEST(CaptureEditorProgram, ScreenModeCopiesTheWholeDisplay) {
  testing::TempFolder temp;
  Pattern pattern;
  testing::pump_messages(200);
  const core::Bitmap before = screen_shot(nullptr);
  PortableStudio studio = capture_studio(temp.path() / L"saves");
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before));
  send_key('3');
  click({900, 600});
  settle(100ms);
  screen_shot("editor_9_screen_mode.png");
  const std::uint32_t sequence = clipboard_sequence();
  send_key(VK_RETURN);
  EXPECT_EQ(studio.wait(20s), DWORD{0});
  ASSERT_TRUE(pump_until([&] { return clipboard_sequence() != sequence; }, 10s));
  const std::optional<core::Bitmap> copied = clipboard_bitmap();
  ASSERT_TRUE(copied);
  EXPECT_EQ(*copied, before);
}

TEST(CaptureEditorProgram, EscapeInTheOverlayExitsWithoutAFile) {
  testing::TempFolder temp;
  const std::filesystem::path saves = temp.path() / L"saves";
  const core::Bitmap before = screen_shot(nullptr);
  PortableStudio studio = capture_studio(saves);
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before));
  send_key(VK_ESCAPE);
  EXPECT_EQ(studio.wait(20s), DWORD{0});
  EXPECT_TRUE(files_in(saves).empty());
}

TEST(CaptureEditorProgram, AnUncreatableSaveFolderShowsTheErrorAndKeepsTheWindow) {
  testing::TempFolder temp;
  // A file where a folder of the path should be: the save folder cannot be made.
  testing::write_bytes(temp.path() / L"blocker", "x");
  const std::filesystem::path saves = temp.path() / L"blocker" / L"saves";
  const core::Bitmap before = screen_shot(nullptr);
  PortableStudio studio = capture_studio(saves);
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before));
  drag({300, 200}, {600, 300});
  const core::Bitmap picked = screen_shot(nullptr);
  send_key(VK_RETURN);
  settle(1000ms);
  const core::Bitmap after = screen_shot("editor_10_save_error.png");
  EXPECT_FALSE(studio.wait(500ms).has_value());
  EXPECT_FALSE(std::filesystem::exists(saves));
  // The status line appears near the bottom of the display.
  const int h = static_cast<int>(after.height);
  EXPECT_NE(crop(after, 0, h - 80, static_cast<int>(after.width), 60), crop(picked, 0, h - 80, static_cast<int>(after.width), 60));
}

}  // namespace
}  // namespace nesk::studio
