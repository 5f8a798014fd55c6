#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/protocol.h"
#include "core/resident_messages.h"
#include "local_host.h"
#include "release_signer.h"
#include "support/message_pump.h"
#include "support/outside_junk.h"
#include "support/process_in_folder.h"
#include "support/temp_folder.h"
#include "update/release_json.h"
#include "update/update_check.h"

// The resident as its own process, with stand-in studios beside it, driven from outside.
namespace nesk::tray {
namespace {

using namespace std::chrono_literals;

// Zero fields mean CreateProcessW failed; ResidentFolder owns the handle and closes it in its
// destructor.
struct Started {
  HANDLE process = nullptr;
  DWORD pid = 0;
};

// A portable folder (with a blank in its path) holding the resident and a stand-in studio;
// every process it started or that the log names is ended with the test, by a handle taken
// while the process was known to be this folder's.
class ResidentFolder {
 public:
  explicit ResidentFolder(bool with_studio = true) {
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(std::wstring(NESK_TRAY_BIN) + L"\\test_resident.exe", exe());
    if (with_studio) std::filesystem::copy_file(std::wstring(NESK_TRAY_BIN) + L"\\stand_in_studio.exe", folder_ / L"nesk-studio.exe");
    testing::write_bytes(folder_ / L"portable.flag", "");
  }
  ~ResidentFolder() {
    // Takes handles to studios that were logged but not yet held, so late starters are ended too.
    // This body runs before root_ removes the folder, whose files would otherwise still be in use.
    for (const auto& [pid, line] : studios()) (void)studio_process(pid);
    for (const auto& [pid, process] : studio_processes_) {
      if (process == nullptr) continue;
      TerminateProcess(process, 9);
      WaitForSingleObject(process, 30000);
      CloseHandle(process);
    }
    for (const Started& started : started_) {
      // Only those still running are ended, with exit code 9, and each gets up to 30 s to go;
      // every handle is closed either way.
      if (WaitForSingleObject(started.process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(started.process, 9);
        WaitForSingleObject(started.process, 30000);
      }
      CloseHandle(started.process);
    }
  }
  std::filesystem::path exe() const { return folder_ / L"nesk.exe"; }
  const std::filesystem::path& folder() const { return folder_; }

  Started start(const std::wstring& arguments) {
    // The exe path is quoted because the folder's path has a blank. CreateProcessW may write into
    // the command buffer, so it is given command.data().
    std::wstring command = L"\"" + exe().wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe().c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &startup,
                        &process)) {
      return {};
    }
    // The thread handle is not needed; the process handle stays in started_ until the destructor.
    CloseHandle(process.hThread);
    started_.push_back({process.hProcess, process.dwProcessId});
    return started_.back();
  }
  // The resident's window once this folder's resident shows it.
  HWND start_resident(const std::wstring& arguments) {
    const Started started = start(arguments);
    HWND found = nullptr;
    // Only a window owned by the process just started counts, so a resident from some other start
    // is not taken for it; the result is null after 10 s.
    testing::pump_until([&] {
      found = core::find_resident();
      DWORD owner = 0;
      return found && GetWindowThreadProcessId(found, &owner) && owner == started.pid;
    }, 10s);
    return found;
  }
  // Pid and command line of each studio started so far.
  std::vector<std::pair<DWORD, std::string>> studios() const {
    std::vector<std::pair<DWORD, std::string>> lines;
    // A missing log reads as no lines.
    std::ifstream log(folder_ / L"studio-log.txt");
    std::string line;
    while (std::getline(log, line)) {
      std::istringstream fields(line);
      DWORD pid = 0;
      // Each line is the pid, a space, then the studio's command line: 4120
      // "C:\...\nesk-studio.exe" --capture gives pid 4120 and everything after the first space.
      fields >> pid;
      lines.emplace_back(pid, line.substr(line.find(' ') + 1));
    }
    return lines;
  }
  // Whether `count` studios are listed, each with its handle held: later looks ask the handle.
  bool wait_for_studios(std::size_t count) {
    // Keeps looking for up to 10 s until at least count lines are listed and every one has its
    // handle.
    const bool listed = testing::pump_until([&] {
      const std::vector<std::pair<DWORD, std::string>> listed_now = studios();
      if (listed_now.size() < count) return false;
      for (const auto& [pid, line] : listed_now) {
        if (studio_process(pid) == nullptr) return false;
      }
      return true;
    }, 10s);
    // More than count studios fails too, since the final size must match exactly.
    return listed && studios().size() == count;
  }
  // Whether the studio the log names by this id still runs. One whose handle was never taken
  // fails the test: whether it runs cannot be told, and "not running" would pass unchecked.
  bool running(DWORD pid) {
    const HANDLE process = studio_process(pid);
    if (process == nullptr) {
      ADD_FAILURE() << "no handle to the studio with id " << pid << ": whether it runs cannot be told";
      return false;
    }
    return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  }
  std::string file(const wchar_t* name) const { return testing::read_bytes(folder_ / name); }

 private:
  testing::TempFolder root_;
  // Set after root_, since members initialize in declaration order; the blank in this name is what
  // the quoting in start is for.
  std::filesystem::path folder_ = root_ / L"with blank";
  std::vector<Started> started_;
  // Pid to handle; a failed look leaves a null entry that the next look retries.
  std::map<DWORD, HANDLE> studio_processes_;

  // The studio's handle, taken at the first look that finds a program of this folder with the id
  // (a look can come too early or fail under load, so each one tries again until then); kept
  // from then on, as the id may soon name another process.
  HANDLE studio_process(DWORD pid) {
    // operator[] adds a null entry the first time a pid is looked at.
    HANDLE& process = studio_processes_[pid];
    if (process == nullptr) process = testing::open_process_in(pid, folder_);
    return process;
  }
};

HWND studio_window(DWORD pid) {
  HWND found = nullptr;
  const std::wstring title = L"stand-in studio " + std::to_wstring(pid);
  testing::pump_until([&] { return (found = FindWindowW(nullptr, title.c_str())) != nullptr; }, 10s);
  return found;
}

std::optional<DWORD> exit_code(HANDLE process, std::chrono::milliseconds limit) {
  // Nullopt when the process has not ended within limit.
  if (WaitForSingleObject(process, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return code;
}

LRESULT send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  DWORD_PTR result = 0;
  // Three seconds, and no waiting on a hung window: -1 then means no answer, so a hang fails the
  // test instead of blocking it.
  if (!SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 3000, &result)) return -1;
  return static_cast<LRESULT>(result);
}

// The registered hotkey once start-up has got to it (a query during start-up answers 0).
LRESULT registered_hotkey(HWND resident) {
  LRESULT reply = 0;
  testing::pump_until([&] { return (reply = send(resident, core::MSG_QUERY_HOTKEY)) != 0; }, 30s);
  return reply;
}

void quit(ResidentFolder& folder, HWND resident) {
  DWORD pid = 0;
  GetWindowThreadProcessId(resident, &pid);
  // Quitting goes through a second start with --quit, which must exit 0; the window then has up to
  // 15 s to go.
  const Started quitter = folder.start(L"--quit");
  EXPECT_EQ(exit_code(quitter.process, 30s), 0u);
  testing::pump_until([&] { return !IsWindow(resident); }, 15s);
}

// What the tests end by a process id: only a program of the folder they made, never whatever
// else has that id now.
TEST(ResidentProgram, AnIdOpensOnlyWhileAProgramOfTheFolderHasIt) {
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  DWORD pid = 0;
  GetWindowThreadProcessId(resident, &pid);
  // A folder the resident does not run from, and this test process, which runs from elsewhere,
  // must both give null.
  const testing::TempFolder elsewhere;
  EXPECT_EQ(testing::open_process_in(pid, elsewhere.path()), nullptr);
  EXPECT_EQ(testing::open_process_in(GetCurrentProcessId(), folder.folder()), nullptr);
  const HANDLE opened = testing::open_process_in(pid, folder.folder());
  ASSERT_NE(opened, nullptr);
  quit(folder, resident);
  // The handle taken earlier still names the resident, so it is signalled once the resident exits;
  // a fresh open by the same id then finds no running program.
  EXPECT_EQ(WaitForSingleObject(opened, 30000), WAIT_OBJECT_0);
  CloseHandle(opened);
  EXPECT_EQ(testing::open_process_in(pid, folder.folder()), nullptr) << "an ended program";
}

TEST(ResidentProgram, SecondStartHandsItsRequestToTheFirstAndExits) {
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  // The second start hands --capture to the running resident and exits 0; the resident then starts
  // one studio.
  const Started second = folder.start(L"--capture");
  EXPECT_EQ(exit_code(second.process, 30s), 0u);
  ASSERT_TRUE(folder.wait_for_studios(1));
  const std::string line = folder.studios()[0].second;
  // Quoted path, then the request; Print Screen is free, so no conflict.
  EXPECT_EQ(line.front(), '"');
  EXPECT_NE(line.find("with blank\\nesk-studio.exe\" --capture"), std::string::npos) << line;
  EXPECT_EQ(line.find("--hotkey-conflict"), std::string::npos) << line;
  const Started background = folder.start(L"--background --settings");
  EXPECT_EQ(exit_code(background.process, 30s), 0u);
  // A --background start must open no studio: after half a second the log still holds one line.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(folder.studios().size(), 1u);
  quit(folder, resident);
}

TEST(ResidentProgram, QuitEndsTheResidentAndItsStudios) {
  ResidentFolder folder;
  // Started with no arguments, the resident opens a studio with --panel.
  const Started resident_process = folder.start(L"");
  ASSERT_TRUE(folder.wait_for_studios(1));
  EXPECT_NE(folder.studios()[0].second.find("--panel"), std::string::npos);
  const DWORD studio = folder.studios()[0].first;
  ASSERT_TRUE(studio_window(studio));
  // --quit wins over --capture in the same start: the resident and its studio end, and no capture
  // studio is logged.
  const Started quitter = folder.start(L"--quit --capture");
  EXPECT_EQ(exit_code(quitter.process, 30s), 0u);
  EXPECT_EQ(exit_code(resident_process.process, 10s), 0u);
  EXPECT_FALSE(folder.running(studio));
  EXPECT_EQ(folder.studios().size(), 1u);
}

TEST(ResidentProgram, CaptureStartsOneStudioAndASecondPressBringsItForward) {
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  ASSERT_TRUE(folder.wait_for_studios(1));
  HWND studio = studio_window(folder.studios()[0].first);
  ASSERT_TRUE(studio);
  // Minimized so the second capture can be seen to restore it rather than start another.
  ShowWindow(studio, SW_MINIMIZE);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  EXPECT_TRUE(testing::pump_until([&] { return !IsIconic(studio); }, 30s));
  // A short pause lets a stray second studio reach the log before the count.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(folder.studios().size(), 1u);
  quit(folder, resident);
}

TEST(ResidentProgram, CaptureWithThePanelOpenClosesItFirst) {
  ResidentFolder folder;
  const Started resident_process = folder.start(L"");
  ASSERT_TRUE(folder.wait_for_studios(1));
  const DWORD panel = folder.studios()[0].first;
  ASSERT_TRUE(studio_window(panel));
  // A capture while the panel studio shows: that studio must have ended, and a second one must
  // have started with --capture.
  PostMessageW(core::find_resident(), core::MSG_CAPTURE, 0, 0);
  ASSERT_TRUE(folder.wait_for_studios(2));
  EXPECT_FALSE(folder.running(panel));
  EXPECT_NE(folder.studios()[1].second.find("--capture"), std::string::npos);
  quit(folder, core::find_resident());
  EXPECT_EQ(exit_code(resident_process.process, 10s), 0u);
}

TEST(ResidentProgram, ForgedChildExitChangesNothing) {
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  ASSERT_TRUE(folder.wait_for_studios(1));
  ASSERT_TRUE(studio_window(folder.studios()[0].first));
  // A child-exited message naming the studio's pid while it still runs.
  PostMessageW(resident, core::MSG_CHILD_EXITED, folder.studios()[0].first, 0);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  std::this_thread::sleep_for(700ms);
  // The slot still holds the running studio: no second capture process.
  EXPECT_EQ(folder.studios().size(), 1u);
  quit(folder, resident);
}

// Another process sends the resident every message of its protocol that carries parameters,
// with junk numbers and addresses in them: it takes none for a pointer or a window of its own,
// starts no studio, keeps answering and quits as usual.
TEST(ResidentProgram, JunkMessagesFromAnotherProcessLeaveItWorking) {
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  // A registered hotkey shows that start-up has finished before the junk arrives.
  ASSERT_NE(registered_hotkey(resident), 0);
  const std::vector<UINT> messages = {core::MSG_TRAY_CALLBACK,   core::MSG_CHILD_EXITED,      core::MSG_SET_HOTKEY,
                                      core::MSG_CAPTURE_OPENED,  core::MSG_RECORDING_HOTKEY,  core::MSG_QUERY_HOTKEY,
                                      core::MSG_PANEL_OPENED,    core::MSG_BEGIN_UPDATE_HOLD, core::MSG_END_UPDATE_HOLD};
  // The helper sends the listed messages to the resident from another process within 120 s and
  // must report 0.
  EXPECT_EQ(testing::send_junk_from_outside(NESK_OUTSIDE_MESSAGES, resident, messages, 120s), std::optional<DWORD>(0));
  // Afterwards the resident still answers with a hotkey, has started no studio and quits as usual.
  EXPECT_GT(send(resident, core::MSG_QUERY_HOTKEY), 0);
  EXPECT_TRUE(folder.studios().empty());
  quit(folder, resident);
  EXPECT_FALSE(IsWindow(resident));
}

TEST(ResidentProgram, AnnouncementOfAForeignWindowIsIgnored) {
  ResidentFolder folder;
  // With announce-foreign.flag written before start, the second capture must leave the minimized
  // studio iconic and start no other; the test does not quit, and the folder's destructor ends
  // everything.
  testing::write_bytes(folder.folder() / L"announce-foreign.flag", "");
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  ASSERT_TRUE(folder.wait_for_studios(1));
  HWND studio = studio_window(folder.studios()[0].first);
  ASSERT_TRUE(studio);
  ShowWindow(studio, SW_MINIMIZE);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(IsIconic(studio));
  EXPECT_EQ(folder.studios().size(), 1u);
}

TEST(ResidentProgram, WithoutAWaiterThreadTheSlotIsPolled) {
  ResidentFolder folder;
  // no-waiter.flag is written before the resident starts. The studio is then closed, and the test
  // waits until its handle shows it gone before asking for another capture, which must start a new
  // studio.
  testing::write_bytes(folder.folder() / L"no-waiter.flag", "");
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  ASSERT_TRUE(folder.wait_for_studios(1));
  HWND studio = studio_window(folder.studios()[0].first);
  ASSERT_TRUE(studio);
  PostMessageW(studio, WM_CLOSE, 0, 0);
  testing::pump_until([&] { return !folder.running(folder.studios()[0].first); }, 30s);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  EXPECT_TRUE(folder.wait_for_studios(2));
  quit(folder, resident);
}

TEST(ResidentProgram, QuitEndsAfterItsDeadlineWhenAStudioStays) {
  ResidentFolder folder;
  // ignore-close.flag keeps the studio open through the quit, and quit-deadline.txt is written
  // before the resident starts.
  testing::write_bytes(folder.folder() / L"ignore-close.flag", "");
  testing::write_bytes(folder.folder() / L"quit-deadline.txt", "2000");
  const Started resident_process = folder.start(L"--capture");
  ASSERT_TRUE(folder.wait_for_studios(1));
  ASSERT_TRUE(studio_window(folder.studios()[0].first));
  // The resident must exit 0, but not within 1.5 s of the quit, and the studio must still run
  // afterwards; the folder's destructor ends it.
  const auto before = std::chrono::steady_clock::now();
  const Started quitter = folder.start(L"--quit");
  EXPECT_EQ(exit_code(quitter.process, 30s), 0u);
  EXPECT_EQ(exit_code(resident_process.process, 10s), 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - before, 1500ms);
  EXPECT_TRUE(folder.running(folder.studios()[0].first));
}

// Holds a hotkey for this process, as another program would.
class HeldHotkey {
 public:
  // Registered on this thread with id 77; held_ is false when the system refuses it, as it does
  // when the combination is already taken.
  HeldHotkey(UINT mods, UINT vk) : held_(RegisterHotKey(nullptr, 77, mods, vk) != FALSE) {}
  ~HeldHotkey() {
    if (held_) UnregisterHotKey(nullptr, 77);
  }
  bool held() const { return held_; }

 private:
  bool held_;
};

TEST(ResidentProgram, TakenPrintScreenFallsBackAndStudiosHearOfIt) {
  // Print Screen is taken before the resident starts, so the resident must fall back to mods 6
  // with key 0x34, packed as 0x60034.
  HeldHotkey print_screen(MOD_NOREPEAT, VK_SNAPSHOT);
  ASSERT_TRUE(print_screen.held());
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  EXPECT_EQ(registered_hotkey(resident), (6 << 16) | 0x34);
  // Values the system must never see are refused without touching the registration.
  EXPECT_EQ(send(resident, core::MSG_SET_HOTKEY, 0x101, 0), 0);
  EXPECT_EQ(send(resident, core::MSG_SET_HOTKEY, 2, 0x1FF), 0);
  // The query after the two refusals still gives the fallback.
  EXPECT_EQ(send(resident, core::MSG_QUERY_HOTKEY), (6 << 16) | 0x34);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  ASSERT_TRUE(folder.wait_for_studios(1));
  // The capture studio hears of the conflict on its command line.
  EXPECT_NE(folder.studios()[0].second.find("--capture --hotkey-conflict"), std::string::npos);
  quit(folder, resident);
}

TEST(ResidentProgram, InvalidHotkeyInTheSettingsGoesToTheFallback) {
  ResidentFolder folder;
  std::filesystem::create_directories(folder.folder() / L"data");
  // Mods 257 with key 0 in the settings file: the resident registers the same fallback as when
  // Print Screen is taken.
  testing::write_bytes(folder.folder() / L"data\\settings.json", R"({"hotkey": {"mods": 257, "key": 0}})");
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  EXPECT_EQ(registered_hotkey(resident), (6 << 16) | 0x34);
  quit(folder, resident);
}

TEST(ResidentProgram, PrintScreenFromAnotherProcessStartsACapture) {
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  // 0x2C alone means no modifiers and VK_SNAPSHOT, the Print Screen key.
  ASSERT_EQ(registered_hotkey(resident), 0x2C);
  INPUT keys[2]{};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_SNAPSHOT;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  // One press and one release of Print Screen; both events must be accepted.
  ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
  ASSERT_TRUE(folder.wait_for_studios(1));
  EXPECT_NE(folder.studios()[0].second.find("--capture"), std::string::npos);
  quit(folder, resident);
}

bool icon_exists(HWND resident) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = resident;
  data.uID = core::TRAY_ICON_UID;
  // NIM_MODIFY with no flags changes nothing but succeeds only while an icon with this window and
  // id exists, so it works as a probe.
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

TEST(ResidentProgram, IconExistsExactlyWhileTheResidentRuns) {
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  // The window is made a moment before its icon is added.
  EXPECT_TRUE(testing::pump_until([&] { return icon_exists(resident); }, 30s));
  quit(folder, resident);
  // quit has already waited for the window to go, so the icon must be gone too.
  EXPECT_FALSE(icon_exists(resident));
}

TEST(ResidentProgram, IconClicksOpenThePanelAndCloseIt) {
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  ASSERT_TRUE(testing::pump_until([&] { return icon_exists(resident); }, 30s));
  // One of the two events is a click, whichever icon version the shell took.
  const auto click = [&] {
    PostMessageW(resident, core::MSG_TRAY_CALLBACK, 0, WM_LBUTTONUP);
    PostMessageW(resident, core::MSG_TRAY_CALLBACK, 0, NIN_SELECT);
  };
  click();
  ASSERT_TRUE(folder.wait_for_studios(1));
  EXPECT_NE(folder.studios()[0].second.find("--panel"), std::string::npos);
  const DWORD panel = folder.studios()[0].first;
  ASSERT_TRUE(studio_window(panel));
  // A click while the panel shows must end that studio; a third click then starts one new panel.
  click();
  EXPECT_TRUE(testing::pump_until([&] { return !folder.running(panel); }, 10s)) << "the panel was not closed";
  click();
  EXPECT_TRUE(folder.wait_for_studios(2)) << "one new panel after the old one ended";
  quit(folder, resident);
}

TEST(ResidentProgram, StudioMissingShowsOneBoxAtATime) {
  // No studio beside the resident, so the panel request must fail and leave its message in
  // error-box.txt.
  ResidentFolder folder(false);
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  PostMessageW(resident, core::MSG_PANEL, 0, 0);
  ASSERT_TRUE(testing::pump_until([&] { return !folder.file(L"error-box.txt").empty(); }, 30s));
  // Served from inside the open box: fails again, but shows nothing more.
  PostMessageW(resident, core::MSG_SETTINGS, 0, 0);
  PostMessageW(resident, core::MSG_CAPTURE, 0, 0);
  std::this_thread::sleep_for(2500ms);
  const std::string boxes = folder.file(L"error-box.txt");
  // find returns the first separator, and its being the last 4 bytes means one box was recorded: a
  // single 30-byte box ending in \n--\n gives find 26 and size 30.
  EXPECT_EQ(boxes.find("\n--\n"), boxes.size() - 4) << boxes;
  EXPECT_TRUE(boxes.starts_with("Could not open the editor\n")) << boxes;
  EXPECT_NE(boxes.find(" (os error 2)"), std::string::npos) << boxes;
  quit(folder, resident);
}

TEST(ResidentProgram, ProgramCarriesItsIcons) {
  // Loaded as a data file and image resource, so no code of the program runs; each id must load at
  // each size listed.
  HMODULE program = LoadLibraryExW((std::wstring(NESK_DIST) + L"\\nesk.exe").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_TRUE(program);
  const struct {
    int id, size;
  } icons[] = {{101, 256}, {101, 16}, {102, 16}, {102, 64}, {103, 20}, {103, 40}};
  for (const auto& icon : icons) {
    HANDLE image = LoadImageW(program, MAKEINTRESOURCEW(icon.id), IMAGE_ICON, icon.size, icon.size, LR_DEFAULTCOLOR);
    EXPECT_TRUE(image) << icon.id << " at " << icon.size;
    if (image) DestroyIcon(static_cast<HICON>(image));
  }
  FreeLibrary(program);
}

// The products themselves: nesk.exe beside the real nesk-studio.exe.
TEST(ResidentProgram, PrintScreenOpensTheRealCaptureWindowAndQuitEndsEverything) {
  testing::TempFolder root;
  const auto folder = root / L"product";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::wstring(NESK_DIST) + L"\\nesk.exe", folder / L"nesk.exe");
  std::filesystem::copy_file(std::wstring(NESK_DIST) + L"\\nesk-studio.exe", folder / L"nesk-studio.exe");
  testing::write_bytes(folder / L"portable.flag", "");
  const std::filesystem::path exe = folder / L"nesk.exe";
  // On failure the returned PROCESS_INFORMATION stays zeroed, so the ASSERT on the resident's
  // handle below stops the test.
  const auto start = [&](const wchar_t* arguments) {
    std::wstring command = L"\"" + exe.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process);
    CloseHandle(process.hThread);
    return process;
  };
  const PROCESS_INFORMATION resident = start(L"--background");
  ASSERT_TRUE(resident.hProcess);
  HWND window = nullptr;
  // No ResidentFolder here, so the first resident window found is taken.
  EXPECT_TRUE(testing::pump_until([&] { return (window = core::find_resident()) != nullptr; }, 10s));
  EXPECT_EQ(registered_hotkey(window), 0x2C);
  INPUT keys[2]{};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_SNAPSHOT;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  HWND capture = nullptr;
  // The real studio's capture window, once visible.
  EXPECT_TRUE(testing::pump_until([&] {
    capture = FindWindowW(nullptr, L"tavrin.nesk \u2022 capture");
    return capture && IsWindowVisible(capture);
  }, 30s));
  // Taken while its window shows, so the handle names the studio and nothing that reuses its id.
  DWORD studio_pid = 0;
  if (capture) GetWindowThreadProcessId(capture, &studio_pid);
  const HANDLE studio = testing::open_process_in(studio_pid, folder);
  EXPECT_TRUE(studio) << "the capture window's studio";
  const PROCESS_INFORMATION quitter = start(L"--quit");
  EXPECT_EQ(exit_code(quitter.hProcess, 30s), 0u);
  CloseHandle(quitter.hProcess);
  EXPECT_EQ(exit_code(resident.hProcess, 15s), 0u);
  // The studio must have ended with the quit; a null handle has already failed the check above.
  EXPECT_FALSE(studio != nullptr && WaitForSingleObject(studio, 0) == WAIT_TIMEOUT);
  // No ResidentFolder here: whatever still runs is ended by hand before the TempFolder removes the
  // folder.
  if (WaitForSingleObject(resident.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(resident.hProcess, 9);
  CloseHandle(resident.hProcess);
  if (studio != nullptr) {
    TerminateProcess(studio, 9);
    CloseHandle(studio);
  }
}

class ResidentUpdates : public ::testing::Test {
 protected:
  // The local host is shared, and without one the test is skipped with the reason it gives. Each
  // test starts with a signed 0.9.0 manifest and an empty request log, so its counts are its own.
  void SetUp() override {
    std::string reason;
    host_ = update::testing::LocalHost::get(&reason);
    if (!host_) GTEST_SKIP() << reason;
    host_->serve(update::MANIFEST_PATH,
                 update::release_json(update::testing::signed_release("0.9.0", 1000, std::string(64, 'a'))));
    host_->clear_requests();
  }
  void TearDown() override {
    // Removed so the manifest does not carry over into a later test.
    if (host_) host_->remove(update::MANIFEST_PATH);
  }
  const update::testing::LocalHost* host_ = nullptr;
};

TEST_F(ResidentUpdates, TickChecksOnceWithinTheCacheAge) {
  ResidentFolder folder;
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  const auto cache = folder.folder() / L"data\\updates\\stable.json";
  PostMessageW(resident, WM_TIMER, 1, 0);
  ASSERT_TRUE(testing::pump_until([&] { return std::filesystem::exists(cache); }, 20s));
  const auto written = std::filesystem::last_write_time(cache);
  EXPECT_EQ(host_->requests().size(), 1u);
  // A second tick within the cache's age must make no request and leave the cache's write time as
  // it was.
  PostMessageW(resident, WM_TIMER, 1, 0);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(host_->requests().size(), 1u);
  EXPECT_EQ(std::filesystem::last_write_time(cache), written);
  quit(folder, resident);
}

TEST_F(ResidentUpdates, TickDoesNothingWithAutomaticUpdatesOff) {
  ResidentFolder folder;
  std::filesystem::create_directories(folder.folder() / L"data");
  // With auto_updates false, a tick must leave no cache file and make no request.
  testing::write_bytes(folder.folder() / L"data\\settings.json", R"({"auto_updates": false})");
  HWND resident = folder.start_resident(L"--background");
  ASSERT_TRUE(resident);
  PostMessageW(resident, WM_TIMER, 1, 0);
  std::this_thread::sleep_for(1500ms);
  EXPECT_FALSE(std::filesystem::exists(folder.folder() / L"data\\updates\\stable.json"));
  EXPECT_EQ(host_->requests().size(), 0u);
  quit(folder, resident);
}

TEST_F(ResidentUpdates, CheckStillRunningAtQuitEndsCleanly) {
  // The rule set on the manifest path changes how the host answers, and the quit comes once the
  // one request has arrived; the resident must still exit 0 within 30 s.
  host_->rule(update::MANIFEST_PATH, R"({"cut": 10, "stall": 8})");
  ResidentFolder folder;
  const Started resident_process = folder.start(L"--background");
  HWND resident = nullptr;
  ASSERT_TRUE(testing::pump_until([&] { return (resident = core::find_resident()) != nullptr; }, 10s));
  PostMessageW(resident, WM_TIMER, 1, 0);
  ASSERT_TRUE(testing::pump_until([&] { return host_->requests().size() == 1; }, 10s));
  const Started quitter = folder.start(L"--quit");
  EXPECT_EQ(exit_code(quitter.process, 30s), 0u);
  EXPECT_EQ(exit_code(resident_process.process, 30s), 0u);
}

}  // namespace
}  // namespace nesk::tray
