#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/document/geometry.h"
#include "core/document/render.h"
#include "core/recent.h"
#include "core/unicode.h"
#include "studio/editor/editor.h"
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

core::Bitmap crop(const core::Bitmap& image, const core::IntRect& r) {
  return crop(image, r.x, r.y, static_cast<int>(r.width), static_cast<int>(r.height));
}

// A studio for a capture, with settings that copy on Done and save into `save_folder`.
PortableStudio capture_studio(const std::filesystem::path& save_folder) {
  std::string escaped;
  for (char c : save_folder.string()) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return PortableStudio(L"--capture", "{\"language\": \"En\", \"copy\": \"OnDone\", \"autosave\": true, \"motion\": 0, \"folder\": \"" +
                                          escaped + "\"}");
}

POINT cursor() {
  POINT at{};
  GetCursorPos(&at);
  return at;
}

// Where a drag really pressed and released. SendInput's absolute coordinates can land a pixel
// off the point aimed at (under Wine row 200 of 1080 becomes 199), so tests judge the editor by
// where the pointer went.
struct Dragged {
  POINT from, to;
  // The region a drag from the top-left to the bottom-right selects.
  core::IntRect rect() const {
    return {from.x, from.y, static_cast<std::uint32_t>(to.x - from.x), static_cast<std::uint32_t>(to.y - from.y)};
  }
};

Dragged drag(POINT from, POINT to) {
  send_mouse(0, from);
  send_mouse(MOUSEEVENTF_LEFTDOWN, from);
  const POINT pressed = cursor();
  for (int i = 1; i <= 8; ++i) send_mouse(0, {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
  settle(100ms);
  send_mouse(MOUSEEVENTF_LEFTUP, to);
  return {pressed, cursor()};
}

// A click, and where it really landed.
POINT click_at(POINT at) {
  send_mouse(0, at);
  send_mouse(MOUSEEVENTF_LEFTDOWN, at);
  const POINT pressed = cursor();
  send_mouse(MOUSEEVENTF_LEFTUP, at);
  return pressed;
}

// Within a pixel of the point aimed at.
bool within_a_pixel(POINT got, POINT aimed) { return std::abs(got.x - aimed.x) <= 1 && std::abs(got.y - aimed.y) <= 1; }

// The screen once two looks 150 ms apart agree: a frame still being drawn or a drag still being
// answered does not pass for the stage's result. Left as a PNG when named.
core::Bitmap steady_shot(const char* name) {
  core::Bitmap last = screen_shot(nullptr);
  (void)pump_until(
      [&] {
        settle(150ms);
        core::Bitmap now = screen_shot(nullptr);
        const bool same = now.pixels == last.pixels;
        last = std::move(now);
        return same;
      },
      15s);
  if (name != nullptr) (void)screen_shot(name);
  return last;
}

// Waits for the screen to change from `from`, then for it to settle.
bool changed_then_steady(const core::Bitmap& from, const char* name) {
  if (!pump_until([&] { return screen_shot(nullptr).pixels != from.pixels; }, 30s)) return false;
  (void)steady_shot(name);
  return true;
}

void send_key(WORD key, bool ctrl = false) { press(ctrl ? std::vector<WORD>{VK_CONTROL, key} : std::vector<WORD>{key}); }

// Characters as the keyboard's packets carry them, whatever the layout.
void type_characters(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT inputs[2]{};
    for (int up = 0; up < 2; ++up) {
      inputs[up].type = INPUT_KEYBOARD;
      inputs[up].ki.wScan = c;
      inputs[up].ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, inputs, sizeof(INPUT));
    settle(150ms);
  }
  settle(250ms);
}

// The Russian keyboard layout for the window in front while it lives, the previous one after.
// Under Wine the layout is the X server's, set with setxkbmap (Wine's own switch keeps the US
// one), and put back as the test display had it, without modifier keys (scripts/x-keyboard); on
// Windows the window is asked to switch.
class RussianKeyboard {
 public:
  RussianKeyboard() {
    if (under_wine()) {
      run_host(L"/usr/bin/setxkbmap -layout ru");
    } else {
      window_ = GetForegroundWindow();
      previous_ = GetKeyboardLayout(GetWindowThreadProcessId(window_, nullptr));
      PostMessageW(window_, WM_INPUTLANGCHANGEREQUEST, 0, reinterpret_cast<LPARAM>(LoadKeyboardLayoutW(L"00000419", 0)));
    }
  }
  ~RussianKeyboard() {
    if (under_wine()) {
      // A host program's handle cannot be waited on: it leaves a file once done.
      const std::wstring done = L"/tmp/nesk-x-keyboard-" + std::to_wstring(GetCurrentProcessId());
      run_host(L"/bin/bash \"" NESK_X_KEYBOARD L"\" us " + done);
      const std::wstring seen = L"Z:" + done;
      EXPECT_TRUE(pump_until([&] { return GetFileAttributesW(seen.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30s) &&
                  pump_until([] { return !russian_on_this_display(); }, 10s))
          << "the keyboard was not put back";
      DeleteFileW(seen.c_str());
    } else {
      PostMessageW(window_, WM_INPUTLANGCHANGEREQUEST, 0, reinterpret_cast<LPARAM>(previous_));
    }
  }
  RussianKeyboard(const RussianKeyboard&) = delete;
  RussianKeyboard& operator=(const RussianKeyboard&) = delete;

  bool active() const {
    return pump_until(
        [this] {
          if (under_wine()) return russian_on_this_display();
          return LOWORD(GetKeyboardLayout(GetWindowThreadProcessId(window_, nullptr))) == 0x0419;
        },
        10s);
  }

 private:
  static bool under_wine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }
  // Under Wine every window of the display shares the X layout: the key H no longer writes h.
  static bool russian_on_this_display() { return MapVirtualKeyExW('H', MAPVK_VK_TO_CHAR, GetKeyboardLayout(0)) != 'H'; }
  // Wine starts a host program for a Unix path; its handle cannot be waited on.
  static void run_host(std::wstring command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }

  HWND window_ = nullptr;
  HKL previous_ = nullptr;
};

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

// The finished files: a save writes a ".tmp" file first and renames it into place.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != L".tmp") files.push_back(entry.path());
  }
  return files;
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The one saved file, once it is there and opens: the rename that puts it in place holds it
// shut for a moment.
std::optional<std::filesystem::path> saved_file(const std::filesystem::path& folder) {
  std::optional<std::filesystem::path> saved;
  pump_until([&] {
    const std::vector<std::filesystem::path> files = files_in(folder);
    if (files.size() == 1 && !read_bytes(files[0]).empty()) saved = files[0];
    return saved.has_value();
  }, 30s);
  return saved;
}

core::Bitmap opaque(core::Bitmap b) {
  for (std::size_t i = 3; i < b.pixels.size(); i += 4) b.pixels[i] = 255;
  return b;
}

// Ramps that change along both axes, so that a picture taken one pixel off in either shows.
core::Bitmap ramps(std::uint32_t width, std::uint32_t height, std::uint8_t blue) {
  core::Bitmap b{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &b.pixels[(std::size_t{y} * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 3), p[1] = static_cast<std::uint8_t>(y * 3), p[2] = blue, p[3] = 255;
    }
  }
  return b;
}

// Two painted windows side by side: a pattern whose pixels are known on screen.
struct Pattern {
  testing::PaintedWindow left{RECT{200, 150, 500, 350}, ramps(300, 200, 140)};
  testing::PaintedWindow right{RECT{500, 150, 700, 350}, ramps(200, 200, 40)};

  bool shown() const { return left.shown() && right.shown(); }
};

// Whether two screenshots agree over a patch, within `tolerance` per channel.
bool same_patch(const core::Bitmap& a, const core::Bitmap& b, const core::IntRect& patch, int tolerance = 2) {
  if (a.width != b.width || a.height != b.height) return false;
  for (std::int32_t y = patch.y; y < patch.y + static_cast<std::int32_t>(patch.height); ++y) {
    for (std::int32_t x = patch.x; x < patch.x + static_cast<std::int32_t>(patch.width); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a.pixels[i + c] - b.pixels[i + c]) > tolerance) return false;
      }
    }
  }
  return true;
}

// Looks at the screen until `test` passes; the passing look is kept in `shot` when given.
bool screen_until(const std::function<bool(const core::Bitmap&)>& test, core::Bitmap* shot = nullptr,
                  std::chrono::milliseconds limit = 30s) {
  return pump_until([&] {
    core::Bitmap now = screen_shot(nullptr);
    if (!test(now)) return false;
    if (shot != nullptr) *shot = std::move(now);
    return true;
  }, limit);
}

// Where the pattern's windows are.
constexpr core::IntRect kPatternArea{200, 150, 500, 200};

// The screen once nothing but the pattern (where there is one) is on the desktop: a studio that
// the test before ended can stay on the display for a moment after its process has gone, and a
// look taken then is no picture of the desktop.
core::Bitmap clean_desktop(const char* name) {
  core::Bitmap clean;
  const bool shown = screen_until([](const core::Bitmap& now) {
    const std::uint8_t* desktop = now.pixels.data();
    for (std::uint32_t y = 0; y < now.height; ++y) {
      for (std::uint32_t x = 0; x < now.width; ++x) {
        if (core::rect_contains(kPatternArea, static_cast<float>(x), static_cast<float>(y))) continue;
        if (std::memcmp(&now.pixels[(std::size_t{y} * now.width + x) * 4], desktop, 3) != 0) return false;
      }
    }
    return now.width > 0;
  }, &clean);
  EXPECT_TRUE(shown) << "more than the pattern stays on the desktop";
  if (name != nullptr) (void)screen_shot(name);
  return clean;
}

// The visible top-level windows from the top down (process, class, rectangle): what covers what
// when the screen does not show the editor whole.
std::string window_stack() {
  std::string stack;
  EnumWindows(
      [](HWND window, LPARAM out) -> BOOL {
        if (!IsWindowVisible(window)) return TRUE;
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        RECT r{};
        GetWindowRect(window, &r);
        *reinterpret_cast<std::string*>(out) += " [" + std::to_string(pid) + " " + core::utf8_lossy(name) + " " +
                                                std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                                                std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&stack));
  return stack;
}

// Patches of the pattern's two windows away from the toolbar and the region the tests pick.
constexpr core::IntRect kPatternLeft{220, 320, 40, 14}, kPatternRight{640, 170, 40, 14};

// Waits until the editor's first frame is on screen (the whole desktop dimmed, over both of the
// pattern's windows) and the studio has the keyboard: keys sent before then would go elsewhere.
::testing::AssertionResult editor_shown(const core::Bitmap& before, const PortableStudio& studio) {
  DWORD front_pid = 0;
  bool dimmed = false;
  const bool shown = pump_until([&] {
    GetWindowThreadProcessId(GetForegroundWindow(), &front_pid);
    const core::Bitmap now = screen_shot(nullptr);
    dimmed = now.width == before.width && !same_patch(now, before, kPatternLeft, 0) &&
             !same_patch(now, before, kPatternRight, 0);
    return dimmed && front_pid == studio.pid();
  }, 30s);
  if (shown) return ::testing::AssertionSuccess();
  wchar_t title[128] = {};
  GetWindowTextW(GetForegroundWindow(), title, 128);
  return ::testing::AssertionFailure() << (dimmed ? "dimmed" : "not dimmed") << "; in front: \"" << core::utf8_lossy(title)
                                       << "\" of process " << front_pid << ", the studio is " << studio.pid()
                                       << "; windows from the top:" << window_stack();
}

std::uint32_t clipboard_sequence() { return GetClipboardSequenceNumber(); }

// The clipboard's bitmap once its sequence number has moved on from `sequence` and whoever wrote
// it has closed it again (until then it cannot be opened).
std::optional<core::Bitmap> clipboard_bitmap_after(std::uint32_t sequence) {
  std::optional<core::Bitmap> copied;
  (void)pump_until([&] { return clipboard_sequence() != sequence && (copied = clipboard_bitmap()).has_value(); }, 30s);
  return copied;
}

// Patches of the pattern away from the selection's edges, handles, the loupe and the stroke.
constexpr core::IntRect kInsideRegion{320, 278, 40, 14};

TEST(CaptureEditorProgram, RegionCopyBrushUndoSaveAndDone) {
  testing::TempFolder temp;
  const std::filesystem::path saves = temp.path() / L"saves";
  Pattern pattern;
  ASSERT_TRUE(pattern.shown());
  const core::Bitmap before = clean_desktop("editor_0_before.png");
  ASSERT_GT(before.width, 0u);

  PortableStudio studio = capture_studio(saves);
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before, studio));
  (void)steady_shot("editor_1_overlay.png");

  const Dragged dragged = drag({300, 200}, {600, 300});
  ASSERT_TRUE(within_a_pixel(dragged.from, {300, 200}) && within_a_pixel(dragged.to, {600, 300}));
  const core::IntRect region = dragged.rect();
  // The region shows the pattern undimmed once the editor has taken the drag.
  core::Bitmap plain;
  ASSERT_TRUE(screen_until([&](const core::Bitmap& now) { return same_patch(now, before, kInsideRegion); }, &plain))
      << "the region was not picked";
  (void)steady_shot("editor_2_region.png");

  std::uint32_t sequence = clipboard_sequence();
  send_key('C', true);
  std::optional<core::Bitmap> copied = clipboard_bitmap_after(sequence);
  ASSERT_TRUE(copied);
  // Exactly the pixels the pointer went around.
  EXPECT_EQ(*copied, crop(before, region));

  // The stroke crosses the region's middle; the whole of it is there once its end shows.
  const core::IntRect stroke_middle{446, 246, 8, 8}, stroke_end{538, 264, 8, 8};
  const auto stroke_shown = [&](const core::Bitmap& now) {
    return !same_patch(now, plain, stroke_middle, 0) && !same_patch(now, plain, stroke_end, 0);
  };
  // The chosen tool shows in the toolbar above the region.
  const core::IntRect toolbar{580, 20, 760, 50};
  send_key('B');
  ASSERT_TRUE(screen_until([&](const core::Bitmap& now) { return !same_patch(now, plain, toolbar, 0); }))
      << "the brush was not chosen";
  drag({350, 230}, {550, 270});
  if (!screen_until(stroke_shown)) {
    (void)screen_shot("editor_3_no_stroke.png");
    FAIL() << "no brush stroke";
  }
  const core::Bitmap with_stroke = steady_shot("editor_3_brush.png");
  send_key('Z', true);
  EXPECT_TRUE(screen_until([&](const core::Bitmap& now) {
    return same_patch(now, plain, stroke_middle, 0) && same_patch(now, plain, stroke_end, 0);
  })) << "undo left the stroke";
  (void)steady_shot("editor_4_undo.png");
  send_key('Y', true);
  EXPECT_TRUE(screen_until([&](const core::Bitmap& now) { return now.pixels == with_stroke.pixels; }))
      << "redo did not bring the stroke back";
  (void)screen_shot("editor_5_redo.png");

  send_key('S', true);
  const std::optional<std::filesystem::path> saved_once = saved_file(saves);
  ASSERT_TRUE(saved_once) << "nothing saved";
  const std::filesystem::path saved = *saved_once;
  EXPECT_EQ(saved.extension(), L".png");
  // The recent list is written just after the file.
  std::vector<std::filesystem::path> recent;
  EXPECT_TRUE(pump_until([&] { return (recent = core::load_recent(studio.data())).size() == 1; }, 30s));
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_TRUE(std::filesystem::equivalent(recent[0], saved));
  (void)steady_shot("editor_6_saved.png");

  sequence = clipboard_sequence();
  send_key(VK_RETURN);
  EXPECT_EQ(studio.wait(60s), DWORD{0});
  EXPECT_EQ(files_in(saves).size(), 1u);
  copied = clipboard_bitmap_after(sequence);
  ASSERT_TRUE(copied);
  const std::vector<std::uint8_t> file = read_bytes(saved);
  EXPECT_EQ(clipboard_png(), file);
  core::Result<core::Bitmap> decoded = ui::win32::decode_image_file(saved);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*copied, opaque(decoded.value()));
  EXPECT_EQ(decoded.value().width, region.width);
  EXPECT_EQ(decoded.value().height, region.height);
  // The stroke is in the picture: it differs from the plain pattern.
  EXPECT_NE(opaque(decoded.value()), crop(before, region));
}

// Texts typed in the text bar and a crop shrunk from the keyboard, judged by the saved file:
// exactly the capture's crop with the two texts drawn where the clicks put them.
TEST(CaptureEditorProgram, TypedTextsAndACropShrunkByKeysAreInTheSavedFile) {
  testing::TempFolder temp;
  const std::filesystem::path saves = temp.path() / L"saves";
  Pattern pattern;
  ASSERT_TRUE(pattern.shown());
  const core::Bitmap before = clean_desktop(nullptr);
  PortableStudio studio = capture_studio(saves);
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before, studio));

  core::IntRect area = drag({300, 200}, {600, 340}).rect();
  ASSERT_TRUE(screen_until([&](const core::Bitmap& now) { return same_patch(now, before, kInsideRegion); }))
      << "the region was not picked";
  const core::Bitmap region = steady_shot("editor_11_text_region.png");
  // The bottom-right corner moves: Shift+Left twice and Left take 21 pixels off the right,
  // Shift+Up 10 off the bottom. The last key has been taken once the rows it gave up are dimmed.
  press({VK_SHIFT, VK_LEFT}, 2);
  press({VK_LEFT});
  press({VK_SHIFT, VK_UP});
  area.width -= 21;
  area.height -= 10;
  const core::IntRect given_up{330, static_cast<std::int32_t>(core::rect_bottom(area)) + 3, 10, 4};
  EXPECT_TRUE(screen_until([&](const core::Bitmap& now) { return !same_patch(now, before, given_up); }))
      << "the crop keys were not taken";
  core::Bitmap cropped = steady_shot("editor_12_crop_keys.png");

  // A click with the text tool opens the text bar under the toolbar; Enter applies the text. The
  // text tool changes the toolbar, which shows when the key has been taken.
  send_key('T');
  ASSERT_TRUE(changed_then_steady(cropped, nullptr)) << "the text tool was not chosen";
  std::vector<core::Annotation> texts;
  const auto type_at = [&](POINT at, const std::function<void()>& type, const char* shot) {
    const core::Bitmap closed = steady_shot(nullptr);
    const POINT clicked = click_at(at);
    ASSERT_TRUE(within_a_pixel(clicked, at));
    // The text bar shows under the toolbar at the top of the display; it goes again once Enter
    // has applied the text.
    const core::IntRect under_toolbar{0, 75, closed.width, 95};
    ASSERT_TRUE(screen_until([&](const core::Bitmap& now) { return !same_patch(now, closed, under_toolbar, 0); }))
        << "no text bar under the toolbar";
    (void)steady_shot(nullptr);
    type();
    send_key(VK_RETURN);
    EXPECT_TRUE(screen_until([&](const core::Bitmap& now) { return same_patch(now, closed, under_toolbar, 0); }))
        << "the text bar did not close";
    (void)steady_shot(shot);
    core::Annotation a = core::new_annotation(core::Tool::Text, static_cast<float>(clicked.x), static_cast<float>(clicked.y),
                                              editor::DEFAULT_TOOL_SIZES[static_cast<std::size_t>(core::Tool::Text)],
                                              editor::DEFAULT_INK);
    a.text = "Hello";
    texts.push_back(std::move(a));
  };
  // Key by key with the English layout.
  type_at({320, 210}, [] {
            press({VK_SHIFT, 'H'});
            press({'E'});
            press({'L'}, 2);
            press({'O'});
          }, "editor_13_text_english.png");
  {
    // With the Russian layout the keys would write "Руддщ": characters arrive as they are sent.
    RussianKeyboard russian;
    EXPECT_TRUE(russian.active());
    type_at({320, 260}, [] { type_characters(L"Hello"); }, "editor_14_text_russian_layout.png");
  }

  send_key('S', true);
  const std::optional<std::filesystem::path> saved = saved_file(saves);
  ASSERT_TRUE(saved) << "nothing saved";
  core::Result<core::Bitmap> decoded = ui::win32::decode_image_file(*saved);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded.value().width, area.width);
  EXPECT_EQ(decoded.value().height, area.height);

  core::Document expected;
  expected.image = std::make_shared<const core::Bitmap>(before);
  expected.crop = area;
  expected.annotations = texts;
  const core::Bitmap drawn = opaque(core::render_cropped(expected));
  // Each text changes the pixels of its own box: the comparison below sees every one.
  for (const core::Annotation& a : texts) {
    core::Document alone = expected;
    alone.annotations = {a};
    EXPECT_NE(opaque(core::render_cropped(alone)), crop(before, area)) << a.text;
  }
  EXPECT_TRUE(opaque(decoded.value()) == drawn) << "the saved file is the crop with the two texts";
  send_key(VK_RETURN);
  EXPECT_EQ(studio.wait(60s), DWORD{0});
}

TEST(CaptureEditorProgram, WindowModePicksThePatternWindow) {
  testing::TempFolder temp;
  Pattern pattern;
  ASSERT_TRUE(pattern.shown());
  const core::Bitmap before = clean_desktop(nullptr);
  PortableStudio studio = capture_studio(temp.path() / L"saves");
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before, studio));
  send_key('2');
  send_mouse(0, {600, 250});
  // The window under the pointer is the one shown undimmed.
  const core::IntRect in_right_window{520, 170, 20, 20};
  ASSERT_TRUE(screen_until([&](const core::Bitmap& now) { return same_patch(now, before, in_right_window); }))
      << "the pattern window is not highlighted";
  const core::Bitmap hovering = steady_shot("editor_7_window_mode.png");
  send_mouse(MOUSEEVENTF_LEFTDOWN, {600, 250});
  send_mouse(MOUSEEVENTF_LEFTUP, {600, 250});
  EXPECT_TRUE(changed_then_steady(hovering, "editor_8_window_picked.png"));
  const std::uint32_t sequence = clipboard_sequence();
  send_key(VK_RETURN);
  EXPECT_EQ(studio.wait(60s), DWORD{0});
  const std::optional<core::Bitmap> copied = clipboard_bitmap_after(sequence);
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
  ASSERT_TRUE(pattern.shown());
  const core::Bitmap before = clean_desktop(nullptr);
  PortableStudio studio = capture_studio(temp.path() / L"saves");
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before, studio));
  send_key('3');
  click({900, 600});
  // The whole display is picked: nothing is dimmed any more.
  EXPECT_TRUE(screen_until([&](const core::Bitmap& now) { return same_patch(now, before, kInsideRegion); }));
  (void)steady_shot("editor_9_screen_mode.png");
  const std::uint32_t sequence = clipboard_sequence();
  send_key(VK_RETURN);
  EXPECT_EQ(studio.wait(60s), DWORD{0});
  const std::optional<core::Bitmap> copied = clipboard_bitmap_after(sequence);
  ASSERT_TRUE(copied);
  EXPECT_EQ(*copied, before);
}

TEST(CaptureEditorProgram, EscapeInTheOverlayExitsWithoutAFile) {
  testing::TempFolder temp;
  const std::filesystem::path saves = temp.path() / L"saves";
  const core::Bitmap before = clean_desktop(nullptr);
  PortableStudio studio = capture_studio(saves);
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before, studio));
  send_key(VK_ESCAPE);
  EXPECT_EQ(studio.wait(60s), DWORD{0});
  EXPECT_TRUE(files_in(saves).empty());
}

TEST(CaptureEditorProgram, AnUncreatableSaveFolderShowsTheErrorAndKeepsTheWindow) {
  testing::TempFolder temp;
  // A file where a folder of the path should be: the save folder cannot be made.
  testing::write_bytes(temp.path() / L"blocker", "x");
  const std::filesystem::path saves = temp.path() / L"blocker" / L"saves";
  const core::Bitmap before = clean_desktop(nullptr);
  PortableStudio studio = capture_studio(saves);
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(editor_shown(before, studio));
  drag({300, 200}, {600, 300});
  ASSERT_TRUE(screen_until([&](const core::Bitmap& now) { return same_patch(now, before, kInsideRegion); }));
  const core::Bitmap picked = steady_shot(nullptr);
  send_key(VK_RETURN);
  // The status line appears near the bottom of the display.
  const int w = static_cast<int>(picked.width), h = static_cast<int>(picked.height);
  EXPECT_TRUE(pump_until([&] { return crop(screen_shot(nullptr), 0, h - 80, w, 60) != crop(picked, 0, h - 80, w, 60); }, 30s));
  (void)steady_shot("editor_10_save_error.png");
  EXPECT_FALSE(studio.wait(500ms).has_value());
  EXPECT_FALSE(std::filesystem::exists(saves));
}

}  // namespace
}  // namespace nesk::studio
