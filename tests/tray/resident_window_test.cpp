/*
 * Drives the resident's window procedure through a real window on the test thread. Each case
 * builds a Resident, arranges its ResidentState and slots, sends protocol messages and compares an
 * Outcome snapshot with the expected one. Studio starts go through an injected start_studio that
 * records the command's flags and returns an unsignalled event as the process handle; end()
 * signals that event before reporting MSG_CHILD_EXITED. StudioWindow objects play the announced
 * studio windows, logging close, settings and hotkey messages while staying open. Every send
 * drains the thread's queue, so posted effects land before the outcome is read.
 */
#include "tray/resident_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/protocol.h"
#include "core/unicode.h"
#include "tray/studio_process.h"

// The resident's window procedure on a window of this thread, fed the messages of the protocol.
// Studio starts are recorded instead of made; the studios' windows are windows of this thread
// too, so that they belong to the process id the slots carry.
namespace nesk::tray {
namespace {

// Both class names are registered once per process by register_classes, on first use by a
// Resident.
constexpr const wchar_t* kResidentClass = L"nesk.test.resident-window";
constexpr const wchar_t* kStudioClass = L"nesk.test.studio-window";
// Print Screen, registered as wanted: studios start without "--hotkey-conflict".
constexpr RegisteredHotkey kRegistered{1, 0, 0x2C};

// Slots, announcements and exits all carry this pid, so the test's windows count as owned by the
// slot's process.
std::uint32_t own_pid() { return GetCurrentProcessId(); }

// Drains only what is already queued. Because it never blocks, a case cannot hang on a message
// that never comes.
void dispatch_pending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // The resident window's end posts a quit for the loop it would have run.
    if (message.message != WM_QUIT) DispatchMessageW(&message);
  }
}

// A studio's window: hidden until brought forward, it notes what the resident posts to it and
// stays open on WM_CLOSE.
class StudioWindow {
 public:
  // The back pointer is set only after creation, so messages sent during CreateWindowExW find no
  // self and fall through to DefWindowProcW. The style has no WS_VISIBLE, so the window is visible
  // only if the resident shows it.
  StudioWindow() {
    hwnd = CreateWindowExW(0, kStudioClass, L"studio", WS_POPUP, 20, 20, 60, 40, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  // Copying is deleted because GWLP_USERDATA holds this object's address, and a copy's destructor
  // would destroy the same window.
  ~StudioWindow() { DestroyWindow(hwnd); }
  StudioWindow(const StudioWindow&) = delete;
  StudioWindow& operator=(const StudioWindow&) = delete;

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<StudioWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
      // Returning 0 instead of passing WM_CLOSE to DefWindowProcW keeps the window alive, so a
      // later case step can still announce it or read its log.
      case WM_CLOSE:
        self->got.push_back("close");
        return 0;
      case core::MSG_SETTINGS:
        self->got.push_back("settings");
        // Returns 1, while the other handled messages return 0.
        return 1;
      case core::MSG_RECORDING_HOTKEY:
        // With kRegistered this logs "hotkey 0,44": 0x2C is 44 in decimal.
        self->got.push_back("hotkey " + std::to_string(wparam) + "," + std::to_string(lparam));
        return 0;
      default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
  }

  HWND hwnd = nullptr;
  std::vector<std::string> got;
};

void register_classes() {
  // RegisterClassW fails for a class that already exists, so the function-local static makes
  // registration run only on the first call. Every later Resident reuses that result.
  static const bool registered = [] {
    WNDCLASSW resident{};
    resident.lpfnWndProc = &resident_wnd_proc;
    resident.hInstance = GetModuleHandleW(nullptr);
    resident.lpszClassName = kResidentClass;
    WNDCLASSW studio{};
    studio.lpfnWndProc = &StudioWindow::procedure;
    studio.hInstance = GetModuleHandleW(nullptr);
    studio.lpszClassName = kStudioClass;
    return RegisterClassW(&resident) != 0 && RegisterClassW(&studio) != 0;
  }();
  // ASSERT_TRUE in a void helper only returns from this function. The calling test still
  // continues.
  ASSERT_TRUE(registered);
}

// What a case leaves behind.
struct Outcome {
  // Holds the text after the quoted executable path, e.g. "--panel" or "--settings
  // --hotkey-conflict".
  std::vector<std::string> started{};  // the request flag of each studio started
  std::vector<std::string> panel_got{}, capture_got{};
  bool panel_shown = false, capture_shown = false;
  // This is the deferred request message, such as core::MSG_PANEL or core::MSG_SETTINGS. Empty
  // means none.
  std::optional<std::uint32_t> pending{};
  bool capture_pending = false;
  bool hold = false;
  SlotState panel = SlotState::Empty;
  SlotState capture = SlotState::Empty;

  // The defaulted comparison lets each case compare the entire snapshot, so any unexpected side
  // effect fails it.
  bool operator==(const Outcome&) const = default;
};

// Prints a list as "{ a b }", or "{ }" when it is empty.
void print_list(const std::vector<std::string>& list, std::ostream* out) {
  *out << "{";
  for (const std::string& item : list) *out << " " << item;
  *out << " }";
}

// gtest finds this by argument-dependent lookup and uses it to print both Outcomes when EXPECT_EQ
// fails. Slot states are printed as their integer values.
void PrintTo(const Outcome& o, std::ostream* out) {
  *out << "started";
  print_list(o.started, out);
  *out << " panel_got";
  print_list(o.panel_got, out);
  *out << " capture_got";
  print_list(o.capture_got, out);
  *out << " shown " << o.panel_shown << "/" << o.capture_shown << " pending "
       << (o.pending ? std::to_string(*o.pending) : "none") << " capture_pending " << o.capture_pending << " hold "
       << o.hold << " slots " << static_cast<int>(o.panel) << "/" << static_cast<int>(o.capture);
}

// The resident window with its state, and one panel and one capture window to put into its slots.
class Resident {
 public:
  Resident() {
    register_classes();
    // Example: for "\"C:\\x\\nesk-studio.exe\" --panel", find(L'"', 1) locates the closing quote,
    // and +2 skips it and the following space, leaving "--panel". The returned event is
    // manual-reset and unsignalled, so it behaves as the handle of a still-running process.
    options_.start_studio = [this](const std::filesystem::path&, std::wstring& command) {
      started_.push_back(core::utf8_lossy(command.substr(command.find(L'"', 1) + 2)));
      return StudioStart{CreateEventW(nullptr, TRUE, FALSE, nullptr), own_pid(), 0};
    };
    // Reports a started waiter without watching anything. Exits reach the resident only through
    // end().
    options_.start_waiter = [](HANDLE, std::uint32_t, HWND) { return true; };
    // Any attempt to show an error box fails the case where it happens.
    options_.show_error = [](HWND, const std::wstring&) { ADD_FAILURE() << "an error box"; };
    state.options = &options_;
    state.registered_hotkey = kRegistered;
    // The state's address is the creation parameter, so state must outlive window_. The destructor
    // therefore destroys the window first.
    window_ = CreateWindowExW(0, kResidentClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                              &state);
  }
  // The order matters: destroy the window, drain what its end posted (including WM_QUIT, which is
  // skipped), and only then close the slot handles. The studio windows are destroyed after this
  // body runs.
  ~Resident() {
    DestroyWindow(window_);
    dispatch_pending();
    release_slots(state);
  }
  Resident(const Resident&) = delete;
  Resident& operator=(const Resident&) = delete;

  // A studio of this process in the slot; its window announced unless it is null.
  StudioSlot running(const StudioWindow* window, SlotState slot_state = SlotState::Running) const {
    // Without a window the slot stands for a studio that is still starting and has not announced.
    // The fresh event stays unsignalled until end().
    return StudioSlot{window ? window->hwnd : nullptr, own_pid(), slot_state, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  }

  // SendMessageW to a window of this thread calls the procedure directly. The drain afterwards
  // delivers whatever the resident posted rather than sent, so studio windows receive it before
  // the case goes on.
  LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    const LRESULT result = SendMessageW(window_, message, wparam, lparam);
    dispatch_pending();
    return result;
  }
  // A click on the icon as the shell reports it without version 4 events.
  void click() { send(core::MSG_TRAY_CALLBACK, 0, WM_LBUTTONUP); }
  void announce(UINT message, const StudioWindow& window) {
    send(message, reinterpret_cast<WPARAM>(window.hwnd), static_cast<LPARAM>(own_pid()));
  }
  // The slot's process ends and its waiter reports it.
  void end(const StudioSlot& slot) {
    // The event is signalled before the exit is reported. A report for a handle that is still
    // unsignalled is not believed, as studio_process_test shows.
    SetEvent(slot.process);
    send(core::MSG_CHILD_EXITED, slot.pid);
  }

  // Visibility is the only sign of "brought forward": the studio windows start hidden, so true
  // means the resident showed them.
  Outcome outcome() const {
    return Outcome{started_,
                   panel_window.got,
                   capture_window.got,
                   IsWindowVisible(panel_window.hwnd) != FALSE,
                   IsWindowVisible(capture_window.hwnd) != FALSE,
                   state.pending_request,
                   state.capture_pending,
                   state.update_hold,
                   state.panel_slot.state,
                   state.capture_slot.state};
  }

  ResidentState state;
  StudioWindow panel_window, capture_window;

 private:
  ResidentOptions options_;
  std::vector<std::string> started_;
  HWND window_ = nullptr;
};

struct Case {
  const char* name;
  std::function<void(Resident&)> arrange;
  std::function<void(Resident&)> act;
  Outcome expected;
};

// Each case gets a fresh Resident and window, so no state carries over between rows of a table.
void run(const Case& c) {
  Resident r;
  c.arrange(r);
  c.act(r);
  EXPECT_EQ(r.outcome(), c.expected) << c.name;
}

const auto nothing = [](Resident&) {};
const auto panel_open = [](Resident& r) { r.state.panel_slot = r.running(&r.panel_window); };
const auto panel_closing_itself = [](Resident& r) {
  r.state.panel_slot = r.running(&r.panel_window);
  SetPropW(r.panel_window.hwnd, core::CLOSING_PROPERTY, reinterpret_cast<HANDLE>(1));
};
const auto capture_open = [](Resident& r) { r.state.capture_slot = r.running(&r.capture_window); };
// The capture slot is taken but has no window yet, so requests that need it have to wait for
// MSG_CAPTURE_OPENED.
const auto capture_starting = [](Resident& r) { r.state.capture_slot = r.running(nullptr); };

// These short aliases keep the designated initializers in the tables below on one line.
constexpr SlotState Running = SlotState::Running, CloseRequested = SlotState::CloseRequested, Empty = SlotState::Empty;

TEST(ResidentWindow, IconClicksToggleThePanel) {
  const Case cases[] = {
      {"nothing open: a panel starts", nothing, [](Resident& r) { r.click(); }, {.started = {"--panel"}, .panel = Running}},
      {"panel open: it is asked to close and nothing starts", panel_open, [](Resident& r) { r.click(); },
       {.panel_got = {"close"}, .panel = CloseRequested}},
      {"two quick clicks: the starting panel is closed when it announces", nothing,
       [](Resident& r) {
         // The second click arrives while the panel slot is running but not yet announced. The
         // close therefore reaches the window only when MSG_PANEL_OPENED names it.
         r.click();
         r.click();
         r.announce(core::MSG_PANEL_OPENED, r.panel_window);
       },
       {.started = {"--panel"}, .panel_got = {"close"}, .panel = CloseRequested}},
      {"panel closing itself: a click waits for its end, then a new panel starts", panel_closing_itself,
       [](Resident& r) {
         r.click();
         // The click is parked as a pending MSG_PANEL instead of closing the panel again, because
         // it is already closing itself.
         EXPECT_EQ(r.state.pending_request, core::MSG_PANEL);
         // The end frees the slot and serves the parked request. The closing panel never receives
         // a WM_CLOSE of its own.
         r.end(r.state.panel_slot);
       },
       {.started = {"--panel"}, .panel = Running}},
      {"a second click meanwhile cancels the wait", panel_closing_itself,
       [](Resident& r) {
         r.click();
         // The second click clears the pending request, so the end leaves an empty Outcome:
         // nothing started and both slots Empty.
         r.click();
         r.end(r.state.panel_slot);
       },
       {}},
      {"capture window open: a panel starts beside it", capture_open, [](Resident& r) { r.click(); },
       {.started = {"--panel"}, .panel = Running, .capture = Running}},
      {"capture still starting: the panel waits", capture_starting, [](Resident& r) { r.click(); },
       {.pending = core::MSG_PANEL, .capture = Running}},
      {"capture still starting: the panel starts on its announcement", capture_starting,
       [](Resident& r) {
         r.click();
         // The capture's announcement releases the waiting panel request, and a panel starts in
         // the now-free panel slot.
         r.announce(core::MSG_CAPTURE_OPENED, r.capture_window);
       },
       {.started = {"--panel"}, .panel = Running, .capture = Running}},
      {"a waiting capture is left to its announcement, which brings it forward first",
       [](Resident& r) {
         capture_starting(r);
         // A capture is already pending, which blocks the panel until the capture slot announces.
         r.state.capture_pending = true;
       },
       [](Resident& r) {
         r.click();
         // The click must not clear the pending capture. The announcement then shows the capture
         // window, starts the panel and clears capture_pending, as the expected Outcome shows.
         EXPECT_TRUE(r.state.capture_pending);
         r.announce(core::MSG_CAPTURE_OPENED, r.capture_window);
       },
       {.started = {"--panel"}, .capture_shown = true, .panel = Running, .capture = Running}},
  };
  for (const Case& c : cases) run(c);
}

TEST(ResidentWindow, RequestsAreServedByTheRightStudio) {
  const Case cases[] = {
      {"settings with the panel open: the panel is told and comes forward", panel_open,
       [](Resident& r) { r.send(core::MSG_SETTINGS); }, {.panel_got = {"settings"}, .panel_shown = true, .panel = Running}},
      {"panel with the panel open: it only comes forward", panel_open, [](Resident& r) { r.send(core::MSG_PANEL); },
       {.panel_shown = true, .panel = Running}},
      {"settings while the panel closes itself: a settings panel starts after its end", panel_closing_itself,
       [](Resident& r) {
         r.send(core::MSG_SETTINGS);
         // While the panel is closing itself, nothing may start yet, because the panel slot is
         // still occupied.
         EXPECT_TRUE(r.outcome().started.empty());
         r.end(r.state.panel_slot);
       },
       {.started = {"--settings"}, .panel = Running}},
      {"settings before the panel announced: told on the announcement",
       [](Resident& r) { r.state.panel_slot = r.running(nullptr); },
       [](Resident& r) {
         r.send(core::MSG_SETTINGS);
         // A running slot with no window cannot be told anything, so the settings request is
         // parked until the announcement.
         EXPECT_EQ(r.state.pending_request, core::MSG_SETTINGS);
         r.announce(core::MSG_PANEL_OPENED, r.panel_window);
       },
       {.panel_got = {"settings"}, .panel_shown = true, .panel = Running}},
      {"a waiting settings request is not replaced by a panel request", capture_starting,
       [](Resident& r) {
         r.send(core::MSG_SETTINGS);
         // A waiting MSG_SETTINGS outranks MSG_PANEL, so the second request leaves it in place.
         r.send(core::MSG_PANEL);
         r.announce(core::MSG_CAPTURE_OPENED, r.capture_window);
       },
       {.started = {"--settings"}, .panel = Running, .capture = Running}},
      {"a waiting panel request gives way to settings", capture_starting,
       [](Resident& r) {
         r.send(core::MSG_PANEL);
         // A waiting MSG_PANEL is replaced by MSG_SETTINGS, so both orders end with "--settings".
         r.send(core::MSG_SETTINGS);
         r.announce(core::MSG_CAPTURE_OPENED, r.capture_window);
       },
       {.started = {"--settings"}, .panel = Running, .capture = Running}},
      {"capture with nothing open: a capture starts", nothing, [](Resident& r) { r.send(core::MSG_CAPTURE); },
       {.started = {"--capture"}, .capture = Running}},
      {"capture with a capture window open: it comes forward, none starts", capture_open,
       [](Resident& r) { r.send(core::MSG_CAPTURE); }, {.capture_shown = true, .capture = Running}},
      {"capture with the panel open: the panel is closed first", panel_open, [](Resident& r) { r.send(core::MSG_CAPTURE); },
       {.panel_got = {"close"}, .capture_pending = true, .panel = CloseRequested}},
      {"capture with the panel open: the capture starts after the panel's end", panel_open,
       [](Resident& r) {
         r.send(core::MSG_CAPTURE);
         // The end frees the panel slot and serves the pending capture, which clears
         // capture_pending.
         r.end(r.state.panel_slot);
       },
       {.started = {"--capture"}, .panel_got = {"close"}, .capture = Running}},
      {"a panel announced from the capture slot moves to the panel slot; the waiting capture is dropped",
       [](Resident& r) {
         capture_starting(r);
         r.state.capture_pending = true;
       },
       [](Resident& r) {
         // The capture slot's pid matches the announcing panel's, so the slot moves to the panel
         // slot. The capture slot is left Empty and capture_pending false.
         r.announce(core::MSG_PANEL_OPENED, r.panel_window);
         // The settings request reaching the moved panel proves the panel slot now holds the
         // announced window.
         r.send(core::MSG_SETTINGS);
       },
       {.panel_got = {"settings"}, .panel_shown = true, .panel = Running}},
      {"the moved slot was asked to close: its window gets WM_CLOSE at once",
       [](Resident& r) { r.state.capture_slot = r.running(nullptr, CloseRequested); },
       [](Resident& r) { r.announce(core::MSG_PANEL_OPENED, r.panel_window); },
       {.panel_got = {"close"}, .panel = CloseRequested}},
  };
  for (const Case& c : cases) run(c);
}

TEST(ResidentWindow, TheUpdateHoldIsGrantedOnlyToALonePanel) {
  const struct {
    const char* name;
    std::function<void(Resident&)> arrange;
    // Added to own_pid() to name a process other than the panel's. An offset of 0 names the
    // panel's own process.
    std::uint32_t pid_offset;
    // Expected return of MSG_BEGIN_UPDATE_HOLD: 1 means granted, 0 means refused.
    LRESULT granted;
  } cases[] = {
      {"the open panel's own process", panel_open, 0, 1},
      {"another process", panel_open, 4, 0},
      {"no panel", nothing, 0, 0},
      {"the panel was asked to close", [](Resident& r) { r.state.panel_slot = r.running(&r.panel_window, CloseRequested); },
       0, 0},
      {"a capture waits",
       [](Resident& r) {
         panel_open(r);
         r.state.capture_pending = true;
       },
       0, 0},
      {"a capture studio runs",
       [](Resident& r) {
         panel_open(r);
         r.state.capture_slot = r.running(nullptr);
         // The capture studio belongs to another pid, so the requester is still found as the lone
         // panel, yet the hold is refused.
         r.state.capture_slot.pid = own_pid() + 4;
       },
       0, 0},
      {"quitting",
       [](Resident& r) {
         panel_open(r);
         r.state.quitting = true;
       },
       0, 0},
  };
  for (const auto& c : cases) {
    Resident r;
    c.arrange(r);
    EXPECT_EQ(r.send(core::MSG_BEGIN_UPDATE_HOLD, own_pid() + c.pid_offset), c.granted) << c.name;
    // update_hold must be set exactly when the hold is granted, and a refusal leaves it false.
    EXPECT_EQ(r.state.update_hold, c.granted == 1) << c.name;
  }
  Resident twice;
  panel_open(twice);
  EXPECT_EQ(twice.send(core::MSG_BEGIN_UPDATE_HOLD, own_pid()), 1);
  // A second request from the same panel is refused while the first hold is in force.
  EXPECT_EQ(twice.send(core::MSG_BEGIN_UPDATE_HOLD, own_pid()), 0) << "a hold is granted once";
}

TEST(ResidentWindow, RequestsDuringTheHoldAreDroppedNotKept) {
  Resident r;
  panel_open(r);
  ASSERT_EQ(r.send(core::MSG_BEGIN_UPDATE_HOLD, own_pid()), 1);
  // Each of these requests, including the click and the registered hotkey, is dropped during the
  // hold: nothing starts, closes or waits.
  r.send(core::MSG_CAPTURE);
  r.send(core::MSG_SETTINGS);
  r.send(core::MSG_PANEL);
  r.click();
  r.send(WM_HOTKEY, kRegistered.id);
  const Outcome held{.hold = true, .panel = Running};
  EXPECT_EQ(r.outcome(), held);

  // A pid other than the panel's is ignored, so the hold survives.
  r.send(core::MSG_END_UPDATE_HOLD, own_pid() + 4);
  EXPECT_TRUE(r.state.update_hold) << "only the panel's process ends its hold";
  r.send(core::MSG_END_UPDATE_HOLD, own_pid());
  EXPECT_EQ(r.outcome(), Outcome{.panel = Running}) << "nothing dropped comes back";

  r.send(core::MSG_CAPTURE);
  // After the hold, a capture request behaves as usual again: close the panel and wait.
  EXPECT_EQ(r.outcome(), (Outcome{.panel_got = {"close"}, .capture_pending = true, .panel = CloseRequested}));

  Resident ended;
  panel_open(ended);
  ASSERT_EQ(ended.send(core::MSG_BEGIN_UPDATE_HOLD, own_pid()), 1);
  // The panel's exit clears the hold with no MSG_END_UPDATE_HOLD.
  ended.end(ended.state.panel_slot);
  EXPECT_FALSE(ended.state.update_hold) << "the panel's end ends its hold";
}

TEST(ResidentWindow, TheHotkeyGoesToARecordingPanel) {
  // Builds an arrangement with a panel in the given slot state and hold flag, whose window carries
  // the recording property.
  const auto recording = [](SlotState state, bool hold) {
    return [state, hold](Resident& r) {
      r.state.panel_slot = r.running(&r.panel_window, state);
      r.state.update_hold = hold;
      // The recording property on the announced window is what turns the hotkey into a message for
      // that panel.
      SetPropW(r.panel_window.hwnd, core::RECORDING_PROPERTY, reinterpret_cast<HANDLE>(1));
    };
  };
  // The wparam is the registered id, so the resident treats the press as its own hotkey.
  const auto press = [](Resident& r) { r.send(WM_HOTKEY, kRegistered.id); };
  const Case cases[] = {
      {"a recording panel gets the registered pair", recording(Running, false), press,
       {.panel_got = {"hotkey 0,44"}, .panel = Running}},
      {"also during the update hold", recording(Running, true), press,
       {.panel_got = {"hotkey 0,44"}, .hold = true, .panel = Running}},
      {"also while it is asked to close", recording(CloseRequested, false), press,
       {.panel_got = {"hotkey 0,44"}, .panel = CloseRequested}},
      {"a panel that does not record is closed for a capture", panel_open, press,
       {.panel_got = {"close"}, .capture_pending = true, .panel = CloseRequested}},
      {"the update hold without a recording: nothing",
       [](Resident& r) {
         panel_open(r);
         r.state.update_hold = true;
       },
       press, {.hold = true, .panel = Running}},
      {"a replaced id: nothing", recording(Running, false), [](Resident& r) { r.send(WM_HOTKEY, 2); },
       {.panel = Running}},
  };
  for (const Case& c : cases) run(c);
}

}  // namespace
}  // namespace nesk::tray
