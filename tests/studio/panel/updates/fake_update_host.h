#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "studio/panel/updates/update_host.h"
#include "studio/panel/updates/update_state.h"

namespace nesk::studio::panel::testing {

// What the fake host answers and what it was asked, outliving the host the model owns.
struct FakeSystem {
  core::Result<std::filesystem::path> executable = std::filesystem::path(L"C:\\Apps\\nesk\\nesk-studio.exe");
  // find_resident gives these in turn, the last one for good; empty: no resident.
  std::vector<HWND> residents;
  std::map<HWND, std::uint32_t> owners;
  bool hold_granted = true;
  // Ownership of a window changes while the hold is asked for (the resident ended, the handle
  // went to another process) or while the installer starts.
  std::map<HWND, std::uint32_t> owners_after_hold;
  std::map<HWND, std::uint32_t> owners_after_launch;
  core::Status launch;
  bool russian = false;

  int lookups = 0;
  std::vector<std::string> calls;

  // The panel's update card, which the model writes.
  UpdateState card;
  std::optional<update::Release> offered;
};

inline const HWND kResident = reinterpret_cast<HWND>(0xA0);
inline const HWND kOtherWindow = reinterpret_cast<HWND>(0xB0);
inline constexpr std::uint32_t kResidentPid = 4242;
inline constexpr std::uint32_t kOwnPid = 77;

// Records every effect as one line of text.
class FakeUpdateHost final : public UpdateHost {
 public:
  explicit FakeUpdateHost(FakeSystem& system) : s_(system) {}

  void start_check(bool manual) override { s_.calls.push_back(manual ? "check manual" : "check auto"); }
  void start_download(const update::Release& release) override { s_.calls.push_back("download " + release.version); }
  core::Result<std::filesystem::path> executable_path() override { return s_.executable; }
  HWND find_resident() override {
    ++s_.lookups;
    if (s_.residents.empty()) return nullptr;
    const HWND found = s_.residents.front();
    if (s_.residents.size() > 1) s_.residents.erase(s_.residents.begin());
    return found;
  }
  std::uint32_t window_process(HWND window) override {
    const auto owner = s_.owners.find(window);
    return owner == s_.owners.end() ? 0 : owner->second;
  }
  std::uint32_t own_process_id() override { return kOwnPid; }
  bool request_update_hold(HWND resident) override {
    s_.calls.push_back("hold " + name(resident));
    for (const auto& [window, pid] : s_.owners_after_hold) s_.owners[window] = pid;
    return s_.hold_granted;
  }
  void post(HWND window, std::uint32_t message, std::uintptr_t wparam) override {
    const char* what = message == 0x801E ? "end hold" : message == 0x8017 ? "quit" : "other";
    s_.calls.push_back(std::string("post ") + what + " " + std::to_string(wparam) + " to " + name(window));
  }
  core::Status launch_installer(const update::Release& release, const std::filesystem::path& updates_folder,
                                const std::filesystem::path& application_folder, std::uint32_t resident_pid) override {
    s_.calls.push_back("launch " + release.version + " " + updates_folder.string() + " " +
                       application_folder.string() + " " + std::to_string(resident_pid));
    for (const auto& [window, pid] : s_.owners_after_launch) s_.owners[window] = pid;
    return s_.launch;
  }
  void close_window() override { s_.calls.push_back("close"); }
  void redraw() override { s_.calls.push_back("redraw"); }
  std::string tr(std::string_view russian, std::string_view english) override {
    return std::string(s_.russian ? russian : english);
  }

 private:
  static std::string name(HWND window) {
    return window == kResident ? "resident" : window == kOtherWindow ? "other window" : "unknown window";
  }
  FakeSystem& s_;
};

}  // namespace nesk::studio::panel::testing
