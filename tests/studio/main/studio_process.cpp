/*
 * Helpers the program tests share for driving and watching a real process. Input goes out through
 * SendInput and is followed by a pumped pause, so each step has reached the program before the
 * next is sent. Screen reads come from grab_screen_rect over the virtual screen. PortableStudio
 * copies the studio executable into its temporary folder beside an empty "portable.flag",
 * optionally writes data/settings.json, and starts it with that folder as working directory. Its
 * destructor terminates the process if it still runs.
 */
#include "studio_process.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>
#include <utility>

#include "core/export/byte_sink.h"
#include "core/export/png_encoder.h"
#include "studio/capture/capture_standin_grab.h"

namespace nesk::studio {

using namespace std::chrono_literals;

void settle(std::chrono::milliseconds time) {
  // A condition that never holds makes pump_until use the whole time, pumping this thread's
  // messages throughout.
  pump_until([] { return false; }, time);
}

RECT virtual_screen() {
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void send_mouse(DWORD flags, POINT at) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute mouse coordinates run from 0 to 65535 across the primary screen, rounded down after
  // adding half the width: on a 1920-wide screen, x = 960 gives (62914560 + 960) / 1920 = 32768.
  input.mi.dx = static_cast<LONG>((at.x * 65536 + w / 2) / w);
  input.mi.dy = static_cast<LONG>((at.y * 65536 + h / 2) / h);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  SendInput(1, &input, sizeof input);
  settle(50ms);
}

void click(POINT at) {
  send_mouse(0, at);
  send_mouse(MOUSEEVENTF_LEFTDOWN, at);
  send_mouse(MOUSEEVENTF_LEFTUP, at);
  settle(400ms);
}

void press(std::vector<WORD> keys, int times) {
  for (int i = 0; i < times; ++i) {
    std::vector<INPUT> inputs;
    // Downs go in the given order and ups in reverse, all in one SendInput call, so {VK_CONTROL,
    // 'A'} yields Ctrl down, A down, A up, Ctrl up.
    for (int up = 0; up < 2; ++up) {
      for (std::size_t k = 0; k < keys.size(); ++k) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = up ? keys[keys.size() - 1 - k] : keys[k];
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
      }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    settle(150ms);
  }
  settle(250ms);
}

core::Bitmap screen_shot(const char* name) {
  std::optional<GrabbedPixels> grabbed = grab_screen_rect(virtual_screen(), false);
  if (!grabbed) return {};
  core::Bitmap rgba{grabbed->width, grabbed->height, std::move(grabbed->bgra)};
  // The grab is BGRA: swapping bytes 0 and 2 gives RGBA, and alpha is forced to 255 so the picture
  // is opaque.
  for (std::size_t i = 0; i < rgba.pixels.size(); i += 4) {
    std::swap(rgba.pixels[i], rgba.pixels[i + 2]);
    rgba.pixels[i + 3] = 255;
  }
  core::VectorSink png;
  // The PNG is written only when a name is given; the bitmap is returned either way, and is empty
  // when the grab fails.
  if (name != nullptr && core::encode_png(rgba, png)) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(png.bytes().data()),
                                               static_cast<std::streamsize>(png.bytes().size()));
  }
  return rgba;
}

namespace {

// The part of the screen where the window is on top: its rectangle less every visible window
// above it. Rectangles on the virtual screen; none when nothing of it shows.
std::vector<RECT> visible_parts(HWND window) {
  RECT rect{};
  const RECT screen = virtual_screen();
  if (!GetWindowRect(window, &rect) || !IntersectRect(&rect, &rect, &screen)) return {};
  HRGN visible = CreateRectRgnIndirect(&rect);
  // Walks the z-order from the topmost window down to this one, subtracting each visible window
  // above it; windows below are never reached.
  for (HWND above = GetTopWindow(nullptr); above != nullptr && above != window; above = GetWindow(above, GW_HWNDNEXT)) {
    RECT cover{};
    if (!IsWindowVisible(above) || !GetWindowRect(above, &cover)) continue;
    HRGN covered = CreateRectRgnIndirect(&cover);
    CombineRgn(visible, visible, covered, RGN_DIFF);
    DeleteObject(covered);
  }
  std::vector<RECT> parts;
  // The first call only reports the size needed; the second fills the buffer, whose rectangles
  // follow the header.
  const DWORD size = GetRegionData(visible, 0, nullptr);
  std::vector<std::uint8_t> data(size);
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  if (size != 0 && GetRegionData(visible, size, region) == size) {
    const auto* rects = reinterpret_cast<const RECT*>(region->Buffer);
    parts.assign(rects, rects + region->rdh.nCount);
  }
  DeleteObject(visible);
  return parts;
}

}  // namespace

bool wait_until_painted(HWND window, std::chrono::milliseconds limit) {
  return pump_until([&] {
    // The first pixel seen across all parts is the reference; any differing pixel counts as
    // painted, while no visible part or one flat colour keeps waiting.
    std::optional<std::array<std::uint8_t, 3>> first;
    for (const RECT& part : visible_parts(window)) {
      const std::optional<GrabbedPixels> grabbed = grab_screen_rect(part, false);
      if (!grabbed) return false;
      const std::vector<std::uint8_t>& px = grabbed->bgra;
      for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const std::array<std::uint8_t, 3> pixel{px[i], px[i + 1], px[i + 2]};
        if (!first) first = pixel;
        if (pixel != *first) return true;
      }
    }
    return false;
  }, limit);
}

PortableStudio::PortableStudio(const std::wstring& arguments, const std::optional<std::string>& settings_json) {
  const std::filesystem::path exe = folder_ / L"nesk-studio.exe";
  std::filesystem::copy_file(NESK_STUDIO_EXE, exe);
  testing::write_bytes(folder_ / L"portable.flag", "");
  if (settings_json) {
    std::filesystem::create_directories(data());
    testing::write_bytes(data() / L"settings.json", *settings_json);
  }
  // CreateProcessW needs a writable command line, hence data() on a local copy; the quoted path
  // comes first as the program's own name.
  std::wstring command = L"\"" + exe.wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  started_ = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.path().c_str(),
                            &startup, &process_) != FALSE;
}

PortableStudio::~PortableStudio() {
  if (!started_) return;
  // Only a process still running is terminated, with exit code 9.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 9);
    WaitForSingleObject(process_.hProcess, 30000);  // slow under load; the next test needs it gone
  }
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
}

std::optional<DWORD> PortableStudio::wait(std::chrono::milliseconds limit) {
  std::optional<DWORD> code;
  pump_until(
      [&] {
        // Each poll returns false until the process is signalled; if the limit passes first, the
        // result stays empty.
        if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) return false;
        DWORD exit_code = 0;
        GetExitCodeProcess(process_.hProcess, &exit_code);
        code = exit_code;
        return true;
      },
      limit);
  return code;
}

}  // namespace nesk::studio
