#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/export/byte_sink.h"
#include "core/export/png_encoder.h"
#include "core/protocol.h"
#include "core/resident_messages.h"
#include "core/settings_file.h"
#include "core/unicode.h"
#include "local_host.h"
#include "release_signer.h"
#include "studio/design/button_fill.h"
#include "studio/design/palette.h"
#include "studio_process.h"
#include "support/process_in_folder.h"
#include "update/installer.h"
#include "update/release_json.h"
#include "update/update_check.h"

// The tray panel end to end: the real nesk.exe and nesk-studio.exe side by side in a portable
// folder, the panel asked for by a second start of nesk.exe, driven with real input through
// SendInput on the test display, judged by the screen, the data files and the processes.
namespace nesk::studio {
namespace {

using namespace std::chrono_literals;

constexpr const wchar_t* kPanelTitle = L"tavrin.nesk \u2022 panel";
constexpr const wchar_t* kCaptureTitle = L"tavrin.nesk \u2022 capture";
// Where the cursor stands when a panel is asked for: the panel opens above it.
constexpr POINT kCursor{900, 700};

struct Colour {
  std::uint8_t r, g, b;
};
constexpr Colour kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

std::string json_text(const std::filesystem::path& path) {
  std::string out = "\"";
  for (char c : core::utf8_lossy(path.native())) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out + "\"";
}

void write_picture(const std::filesystem::path& path, Colour colour) {
  core::Bitmap image{120, 80, {}};
  for (std::size_t i = 0; i < std::size_t(120) * 80; ++i) image.pixels.insert(image.pixels.end(), {colour.r, colour.g, colour.b, 255});
  core::VectorSink png;
  ASSERT_TRUE(core::encode_png(image, png));
  testing::write_bytes(path, std::string(png.bytes().begin(), png.bytes().end()));
}

void type_text(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wScan = inputs[1].ki.wScan = c;
    inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
    inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
    settle(20ms);
  }
  settle(250ms);
}

RECT window_rect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool process_running(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

bool wait_for_exit(HANDLE process, std::chrono::milliseconds limit) {
  return pump_until([&] { return !process_running(process); }, limit);
}

HWND wait_for_window(const wchar_t* title, std::chrono::milliseconds limit = 30s) {
  HWND found = nullptr;
  pump_until([&] { return (found = FindWindowW(nullptr, title)) != nullptr && IsWindowVisible(found); }, limit);
  return found;
}

// A pixel of a screenshot by its screen position.
const std::uint8_t* pixel(const core::Bitmap& shot, int x, int y) {
  static const RECT screen = virtual_screen();
  return &shot.pixels[(static_cast<std::size_t>(y - screen.top) * shot.width + (x - screen.left)) * 4];
}

bool close_to(const std::uint8_t* px, Colour want, int tolerance = 3) {
  return std::abs(px[0] - want.r) <= tolerance && std::abs(px[1] - want.g) <= tolerance && std::abs(px[2] - want.b) <= tolerance;
}

// Where a colour shows inside a window's rectangle: how many pixels, and their bounds.
struct Patch {
  int count = 0;
  RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
};

Patch find_colour(const core::Bitmap& shot, const RECT& area, Colour colour) {
  Patch patch;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!close_to(pixel(shot, x, y), colour)) continue;
      ++patch.count;
      patch.bounds = {std::min<LONG>(patch.bounds.left, x), std::min<LONG>(patch.bounds.top, y),
                      std::max<LONG>(patch.bounds.right, x + 1), std::max<LONG>(patch.bounds.bottom, y + 1)};
    }
  }
  return patch;
}

// The thumbnail box of recent row i, found from the red and the green pictures of rows 0 and 1.
RECT thumbnail_box(const Patch& red, const Patch& green, int row) {
  const LONG pitch = green.bounds.top - red.bounds.top;
  return {red.bounds.left, red.bounds.top + row * pitch, red.bounds.right, red.bounds.bottom + row * pitch};
}

Colour to_colour(ui::Hsla colour, ui::Hsla under) {
  const ui::Rgba top = ui::to_rgba(colour), bottom = ui::to_rgba(under);
  const auto mix = [&](float a, float b) { return static_cast<std::uint8_t>((a * top.a + b * (1 - top.a)) * 255 + 0.5f); };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
}

// The real programs in a portable folder, with saved pictures in "recent.json" (the blue one
// deleted since), a script among them, and settings in English without motion. Whatever the
// test leaves running ends with it.
class TrayPanelProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data());
    std::filesystem::create_directories(shots());
    std::filesystem::copy_file(std::wstring(NESK_DIST) + L"\\nesk.exe", folder_ / L"nesk.exe");
    std::filesystem::copy_file(std::wstring(NESK_DIST) + L"\\nesk-studio.exe", folder_ / L"nesk-studio.exe");
    testing::write_bytes(folder_ / L"portable.flag", "");
    write_picture(shots() / L"red.png", kRed);
    write_picture(shots() / L"green.png", kGreen);
    write_picture(shots() / L"blue.png", kBlue);
    testing::write_bytes(script(), "@echo started> \"" + core::utf8_lossy(marker().native()) + "\"\r\n");
    testing::write_bytes(data() / L"recent.json", "[" + json_text(shots() / L"red.png") + ", " + json_text(shots() / L"green.png") +
                                                      ", " + json_text(shots() / L"blue.png") + ", " + json_text(script()) + "]");
    std::filesystem::remove(shots() / L"blue.png");
    testing::write_bytes(data() / L"settings.json",
                         "{\"language\": \"En\", \"theme\": \"Light\", \"motion\": 0, \"auto_updates\": false, \"folder\": " +
                             json_text(shots()) + "}");
    settings_ = core::load_settings(data());
    ui::Globals globals;
    palette_ = design::resolve_palette(settings_, globals, 1);
  }

  void TearDown() override {
    if (resident_ && process_running(resident_)) {
      const HANDLE quitter = start(L"--quit");
      if (quitter) wait_for_exit(quitter, 5s);
      wait_for_exit(resident_, 60s);
    }
    std::vector<HANDLE> all = studios_;
    if (resident_) all.push_back(resident_);
    for (HANDLE process : all) {
      if (process_running(process)) {
        TerminateProcess(process, 9);
        WaitForSingleObject(process, 30000);
      }
    }
    for (HANDLE process : started_) CloseHandle(process);
    for (HANDLE process : studios_) CloseHandle(process);
  }

  std::filesystem::path data() const { return folder_ / L"data"; }
  std::filesystem::path shots() const { return folder_ / L"shots"; }
  std::filesystem::path script() const { return shots() / L"run-me.cmd"; }
  std::filesystem::path marker() const { return folder_ / L"script-ran.txt"; }

  // nesk.exe with these arguments; the process handle, kept until the test ends.
  HANDLE start(const std::wstring& arguments) {
    const std::filesystem::path exe = folder_ / L"nesk.exe";
    std::wstring command = L"\"" + exe.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &startup, &process)) {
      return nullptr;
    }
    CloseHandle(process.hThread);
    started_.push_back(process.hProcess);
    return process.hProcess;
  }

  // The resident in the background, once it has registered its hotkey.
  HWND start_resident() {
    resident_ = start(L"--background");
    HWND found = nullptr;
    pump_until([&] { return (found = core::find_resident()) != nullptr && query_hotkey(found) != 0; }, 15s);
    return found;
  }

  // A second start without flags asks the resident for the panel, with the cursor at kCursor.
  HWND open_panel() {
    send_mouse(0, kCursor);
    const HANDLE second = start(L"");
    EXPECT_TRUE(second && wait_for_exit(second, 60s));
    const HWND panel = wait_for_window(kPanelTitle);
    if (panel) track_studio(panel);
    // Keys sent before the panel has the keyboard would go elsewhere.
    EXPECT_TRUE(pump_until([&] { return panel && GetForegroundWindow() == panel; }, 30s)) << "the panel is not in front";
    // What the tests see of it comes from the screen.
    EXPECT_TRUE(panel && wait_until_painted(panel)) << "the panel never showed on the screen";
    return panel;
  }

  // The screen once both saved pictures show whole in their boxes: they are decoded in the
  // background after the panel opens.
  static core::Bitmap thumbnails_shown(HWND panel) {
    core::Bitmap shot;
    EXPECT_TRUE(pump_until([&] {
      shot = screen_shot(nullptr);
      const RECT rect = window_rect(panel);
      return find_colour(shot, rect, kRed).count >= 1500 && find_colour(shot, rect, kGreen).count >= 1500;
    }, 30s)) << "no thumbnails";
    return shot;
  }

  // The studio process that shows the window, kept so that the test can wait for it or end it;
  // only this folder's studio, should the window have gone and its id been reused.
  HANDLE track_studio(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const HANDLE process = testing::open_process_in(pid, folder_);
    if (process) studios_.push_back(process);
    return process;
  }

  static LRESULT query_hotkey(HWND resident) {
    DWORD_PTR reply = 0;
    if (!SendMessageTimeoutW(resident, core::MSG_QUERY_HOTKEY, 0, 0, SMTO_ABORTIFHUNG, 3000, &reply)) return 0;
    return static_cast<LRESULT>(reply);
  }

  // The status line is a band along the panel's bottom edge.
  bool status_shown(HWND panel, const char* shot_name) {
    const RECT rect = window_rect(panel);
    const core::Bitmap shot = screen_shot(shot_name);
    return close_to(pixel(shot, rect.left + 8, rect.bottom - 12), to_colour(palette_.accent_soft, palette_.background));
  }
  // Whether the status line comes (or goes, `shown` false) within a generous time.
  bool status_becomes(HWND panel, bool shown, const char* shot_name) {
    const bool reached = pump_until([&] { return status_shown(panel, nullptr) == shown; }, 30s);
    (void)screen_shot(shot_name);
    return reached;
  }

  // The saved settings once `done` holds for them, or as they are when the time is up.
  template <class Done>
  core::Settings settings_when(Done&& done) const {
    core::Settings saved = saved_settings();
    (void)pump_until([&] { return done(saved = saved_settings()); }, 30s);
    return saved;
  }

  // From the home page to a settings section: Tab to "preferences", then to the section's row.
  static void open_section(int section) {
    press({VK_TAB});
    press({VK_SPACE});
    press({VK_TAB}, 3 + section);
    press({VK_SPACE});
  }

  core::Settings saved_settings() const { return core::load_settings(data()); }

  testing::TempFolder root_;
  std::filesystem::path folder_ = root_ / L"product";
  core::Settings settings_;
  design::Palette palette_;
  HANDLE resident_ = nullptr;
  std::vector<HANDLE> started_;
  std::vector<HANDLE> studios_;
};

TEST_F(TrayPanelProgram, PanelOpensByTheCursorWithThumbnailsOfTheSavedPictures) {
  ASSERT_TRUE(start_resident());
  const HWND panel = open_panel();
  ASSERT_TRUE(panel);
  const RECT rect = window_rect(panel);
  const core::Bitmap shot = thumbnails_shown(panel);
  (void)screen_shot("tray_panel_home.png");
  // No icon rectangle here: the panel stands centred above the cursor, a gap of 8 away (the
  // cursor's own position: absolute input lands within a pixel of kCursor).
  ASSERT_FALSE(core::tray_icon_rect());
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  EXPECT_LE(std::abs(cursor.x - kCursor.x) + std::abs(cursor.y - kCursor.y), 2);
  EXPECT_EQ(rect.right - rect.left, 365);
  EXPECT_EQ(rect.bottom - rect.top, 436);
  EXPECT_NEAR((rect.left + rect.right) / 2, cursor.x, 1);
  EXPECT_EQ(rect.bottom, cursor.y - 8);

  // Each picture fills its 50 x 33 box (less the rounded corners); the deleted one is not listed.
  const Patch red = find_colour(shot, rect, kRed), green = find_colour(shot, rect, kGreen);
  EXPECT_GE(red.count, 1500);
  EXPECT_GE(green.count, 1500);
  EXPECT_EQ(red.bounds.right - red.bounds.left, 50);
  EXPECT_EQ(red.bounds.bottom - red.bounds.top, 33);
  EXPECT_EQ(green.bounds.left, red.bounds.left);
  EXPECT_GT(green.bounds.top, red.bounds.top);
  EXPECT_EQ(find_colour(shot, rect, kBlue).count, 0);

  // The script's row comes next: its box stays empty, the panel's background.
  const RECT box = thumbnail_box(red, green, 2);
  const Colour background = to_colour(palette_.background, palette_.background);
  int other = 0;
  for (LONG y = box.top; y < box.bottom; ++y) {
    for (LONG x = box.left; x < box.right; ++x) other += close_to(pixel(shot, x, y), background) ? 0 : 1;
  }
  EXPECT_EQ(other, 0);
}

// A second start asking for the settings finds the panel on its home page: the resident tells
// that panel, which turns to its settings index, from where Escape leads home again.
TEST_F(TrayPanelProgram, SettingsFromASecondStartTurnTheOpenPanelToItsSettings) {
  ASSERT_TRUE(start_resident());
  const HWND panel = open_panel();
  ASSERT_TRUE(panel);
  const HANDLE panel_process = studios_.back();
  const auto thumbnails = [&] { return find_colour(screen_shot(nullptr), window_rect(panel), kRed).count; };
  (void)thumbnails_shown(panel);
  ASSERT_GT(thumbnails(), 0) << "the home page with the saved pictures";
  const HANDLE request = start(L"--settings");
  EXPECT_TRUE(request && wait_for_exit(request, 60s));
  EXPECT_TRUE(pump_until([&] { return thumbnails() == 0; }, 10s)) << "still on the home page";
  (void)screen_shot("tray_panel_settings_request.png");
  EXPECT_EQ(FindWindowW(nullptr, kPanelTitle), panel);
  EXPECT_TRUE(process_running(panel_process)) << "the same panel, not a new one";
  press({VK_ESCAPE});
  EXPECT_TRUE(pump_until([&] { return thumbnails() > 0; }, 10s)) << "Escape did not lead home";
}

TEST_F(TrayPanelProgram, TheScriptsRowSaysCouldNotOpenAndStartsNothing) {
  ASSERT_TRUE(start_resident());
  const HWND panel = open_panel();
  ASSERT_TRUE(panel);
  const core::Bitmap shot = thumbnails_shown(panel);
  EXPECT_FALSE(status_shown(panel, nullptr));
  const Patch red = find_colour(shot, window_rect(panel), kRed), green = find_colour(shot, window_rect(panel), kGreen);
  ASSERT_GT(red.count, 0);
  ASSERT_GT(green.count, 0);
  // The script's row, on its name beside the empty box.
  const RECT box = thumbnail_box(red, green, 2);
  click({box.right + 80, (box.top + box.bottom) / 2});
  EXPECT_TRUE(status_becomes(panel, true, "tray_panel_could_not_open.png"));
  settle(2s);
  EXPECT_FALSE(std::filesystem::exists(marker()));
  EXPECT_TRUE(IsWindow(panel));
}

TEST_F(TrayPanelProgram, ChosenFolderMustBeAbsoluteAndIsSaved) {
  ASSERT_TRUE(start_resident());
  const HWND panel = open_panel();
  ASSERT_TRUE(panel);
  // Files, then "choose-folder" after Back and Dismiss.
  open_section(1);
  press({VK_TAB}, 3);
  press({VK_SPACE});
  settle(1s);
  (void)screen_shot("tray_panel_picker.png");
  // The path field comes after Back, Dismiss, one button per drive and "parent"; what it holds
  // is replaced by the typing.
  int drives = 0;
  for (DWORD bits = GetLogicalDrives(); bits != 0; bits &= bits - 1) ++drives;
  press({VK_TAB}, 4 + drives);
  press({VK_CONTROL, 'A'});
  type_text(L"relative\\shots");
  // "visit", "cancel-folder" (no subfolder rows in the empty start folder), "use-folder".
  press({VK_TAB}, 3);
  press({VK_SPACE});
  EXPECT_TRUE(status_becomes(panel, true, "tray_panel_picker_relative.png"));
  EXPECT_EQ(saved_settings().folder, settings_.folder);

  const std::filesystem::path chosen = root_ / L"chosen";
  std::filesystem::create_directories(chosen);
  press({VK_SHIFT, VK_TAB}, 3);
  press({VK_CONTROL, 'A'});
  type_text(chosen.wstring());
  press({VK_TAB}, 3);
  press({VK_SPACE});
  EXPECT_EQ(settings_when([&](const core::Settings& s) { return s.folder == chosen; }).folder, chosen);
  EXPECT_TRUE(status_becomes(panel, false, "tray_panel_picker_used.png"));
}

TEST_F(TrayPanelProgram, RecordedShortcutIsRegisteredAndSaved) {
  const HWND resident = start_resident();
  ASSERT_TRUE(resident);
  const HWND panel = open_panel();
  ASSERT_TRUE(panel);
  // Capture, then "choose-shortcut" after Back and Dismiss.
  open_section(0);
  press({VK_TAB}, 3);
  press({VK_SPACE});
  (void)screen_shot("tray_panel_recording.png");
  press({'A'});
  EXPECT_TRUE(status_becomes(panel, true, "tray_panel_bare_letter.png"));
  EXPECT_EQ(saved_settings().hotkey, settings_.hotkey);
  EXPECT_EQ(query_hotkey(resident), 0x2C);

  // The ended recording gave the focus back to the panel: Tab from the start again.
  press({VK_TAB}, 3);
  press({VK_SPACE});
  press({VK_CONTROL, VK_SHIFT, 'S'});
  EXPECT_TRUE(pump_until([&] { return query_hotkey(resident) == ((6 << 16) | 'S'); }, 30s)) << "not registered";
  (void)screen_shot("tray_panel_shortcut_saved.png");
  EXPECT_EQ(settings_when([](const core::Settings& s) { return s.hotkey == core::Hotkey{6, 'S'}; }).hotkey,
            (core::Hotkey{6, 'S'}));

  // The new shortcut starts a capture; the panel gives way to it.
  press({VK_CONTROL, VK_SHIFT, 'S'});
  const HWND capture = wait_for_window(kCaptureTitle);
  EXPECT_TRUE(capture);
  if (capture) track_studio(capture);
}

TEST_F(TrayPanelProgram, TakeAScreenshotHandsTheCaptureToTheResident) {
  ASSERT_TRUE(start_resident());
  const HWND panel = open_panel();
  ASSERT_TRUE(panel);
  const HANDLE panel_process = studios_.back();
  const RECT rect = window_rect(panel);
  // The capture card spans the page under the header.
  click({(rect.left + rect.right) / 2, rect.top + 19 + 32 + 16 + 55});
  EXPECT_TRUE(wait_for_exit(panel_process, 60s));
  const HWND capture = wait_for_window(kCaptureTitle);
  ASSERT_TRUE(capture);
  track_studio(capture);
  EXPECT_TRUE(wait_until_painted(capture)) << "the capture window never showed on the screen";
  (void)screen_shot("tray_panel_capture.png");
}

TEST_F(TrayPanelProgram, QuitEndsTheResidentAndThePanel) {
  ASSERT_TRUE(start_resident());
  const HWND panel = open_panel();
  ASSERT_TRUE(panel);
  const HANDLE panel_process = studios_.back();
  // "quit" is the last Tab stop of the home page: "preferences", "dismiss", the capture card,
  // "open-folder", "quit".
  press({VK_TAB}, 5);
  (void)screen_shot("tray_panel_quit_focused.png");
  press({VK_SPACE});
  EXPECT_TRUE(wait_for_exit(panel_process, 60s));
  EXPECT_TRUE(wait_for_exit(resident_, 60s));
  DWORD code = 1;
  GetExitCodeProcess(resident_, &code);
  EXPECT_EQ(code, 0u);
}

// The update card with the real resident: a studio built to ask the local test host opens on
// the settings index, finds the signed 0.2.3, and "Update" downloads and verifies the installer,
// takes the resident's hold and starts the stand-in installer for the resident, which then quits.
TEST_F(TrayPanelProgram, UpdateCardHandsOverToTheInstallerForTheResident) {
  const update::testing::LocalHost* host = update::testing::LocalHost::get();
  ASSERT_NE(host, nullptr) << "the local update host does not run";
  const std::string installer = testing::read_bytes(NESK_FAKE_INSTALLER);
  const update::Release release =
      update::testing::signed_release("0.2.3", installer.size(), update::testing::sha256_hex(installer));
  host->serve(update::MANIFEST_PATH, update::release_json(release));
  host->serve(update::installer_path(release.version), installer);
  std::filesystem::copy_file(NESK_LOCAL_UPDATES_STUDIO, folder_ / L"nesk-studio.exe",
                             std::filesystem::copy_options::overwrite_existing);
  core::Settings settings = saved_settings();
  settings.auto_updates = true;
  ASSERT_TRUE(core::save_settings(settings, data()));

  ASSERT_TRUE(start_resident());
  const DWORD resident_pid = GetProcessId(resident_);
  const HANDLE request = start(L"--settings");
  EXPECT_TRUE(request && wait_for_exit(request, 60s));
  const HWND panel = wait_for_window(kPanelTitle);
  ASSERT_TRUE(panel);
  const HANDLE panel_process = track_studio(panel);
  // Opened on the settings index with automatic updates on, the panel checks at once.
  const auto asked = [&](const std::string& path) {
    const std::vector<std::string> requests = host->requests();
    return std::any_of(requests.begin(), requests.end(), [&](const std::string& r) { return r.find(path) != std::string::npos; });
  };
  EXPECT_TRUE(pump_until([&] { return asked(std::string(update::MANIFEST_PATH)); }, 20s));
  // Found once the card under the sections shows its "Update" button, an accent button at rest.
  const Colour button = to_colour(design::fill_colours(palette_, true).rest, palette_.surface);
  EXPECT_TRUE(pump_until([&] {
    RECT card = window_rect(panel);
    card.top += 300;
    card.bottom -= 40;
    return find_colour(screen_shot(nullptr), card, button).count >= 300;
  }, 30s)) << "no update found: no button of " << int(button.r) << "," << int(button.g) << "," << int(button.b);
  (void)screen_shot("tray_panel_update_found.png");
  // "update-action" follows "back", "dismiss" and the four section rows.
  press({VK_TAB}, 7);
  press({VK_SPACE});
  const std::filesystem::path log = data() / L"updates" / L"installer.log";
  const std::string logged = testing::read_when_written(log, 30s);
  ASSERT_FALSE(logged.empty()) << "the installer never started";
  EXPECT_NE(logged.find("/S /UPDATE"), std::string::npos) << logged;
  EXPECT_NE(logged.find("NESK_UPDATE_PID=" + std::to_string(resident_pid)), std::string::npos) << logged;
  EXPECT_TRUE(asked(update::installer_path(release.version)));
  // The hand-over ends the panel and asks the resident to quit.
  EXPECT_TRUE(wait_for_exit(panel_process, 60s));
  EXPECT_TRUE(wait_for_exit(resident_, 60s));
  host->remove(update::MANIFEST_PATH);
  host->remove(update::installer_path(release.version));
}

}  // namespace
}  // namespace nesk::studio
