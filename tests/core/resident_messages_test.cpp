/*
 * Tests the messages sent to the resident window that find_resident locates. Some are posts that
 * return at once, some are sends whose reply is decoded, and some are requests that count only an
 * exact reply of 1 as granted. FakeResident creates a window under RESIDENT_CLASS and
 * RESIDENT_TITLE on its own thread. It records each message from WM_APP to WM_APP+30 under a mutex
 * and answers with whatever reply holds. Its constructor waits on a condition variable until the
 * window exists, and hang stalls sent messages so the sender's time limit can be tested.
 */
#include "core/resident_messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/protocol.h"

namespace nesk::core {
namespace {

// One message as the window procedure saw it; the defaulted == lets whole vectors be compared.
struct Received {
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
  bool operator==(const Received&) const = default;
};

// A stand-in for the resident: a window of the resident's class on its own thread that
// records every protocol message and answers sends with scripted replies.
class FakeResident {
 public:
  // Returned for every recorded message; atomic because the test thread sets it while the window
  // thread reads it.
  std::atomic<LRESULT> reply{0};
  std::atomic<bool> hang{false};

  // Blocks until run publishes the window, so window() and find_resident see it as soon as
  // construction ends.
  FakeResident() {
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return window_ != nullptr; });
  }

  ~FakeResident() {
    // Only the window's own thread may destroy it, so WM_CLOSE is posted: DefWindowProc destroys
    // the window, WM_DESTROY posts quit, and the message loop ends so join returns.
    PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }

  HWND window() const { return window_; }

  // Waits until `count` messages arrived (posts are handled asynchronously).
  std::vector<Received> received(size_t count) {
    std::unique_lock lock(mutex_);
    // Gives up after five seconds and returns whatever arrived, so a missing message shows as a
    // mismatched vector instead of a hang.
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return received_.size() >= count; });
    return received_;
  }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    // The pointer is set only after CreateWindowExW returns, so messages during creation see null
    // and fall through to DefWindowProcW.
    auto* self = reinterpret_cast<FakeResident*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && msg >= WM_APP && msg <= WM_APP + 30) {
      // InSendMessage is false for posted messages, so hang delays only sends.
      if (self->hang.load() && InSendMessage()) Sleep(1200);  // longer than the 900 ms the sender waits
      // Guards received_ against the test thread reading it in received().
      std::lock_guard lock(self->mutex_);
      self->received_.push_back({msg, wparam, lparam});
      self->changed_.notify_all();
      // For sends this value is the reply the caller gets; for posts it is discarded.
      return self->reply.load();
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, msg, wparam, lparam);
  }

  void run() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = RESIDENT_CLASS;
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, RESIDENT_CLASS, RESIDENT_TITLE, 0, 0, 0, 0, 0, nullptr, nullptr,
                                  window_class.hInstance, nullptr);
    // Stored before window_ is published, so every message the tests send finds the object.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    {
      std::lock_guard lock(mutex_);
      window_ = window;
    }
    changed_.notify_all();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    // Unregistering lets the next FakeResident in the process register the class again.
    UnregisterClassW(RESIDENT_CLASS, window_class.hInstance);
  }

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  HWND window_ = nullptr;
  std::vector<Received> received_;
};

// The resident lock keeps other tests' residents away while this runs, but one that a test
// before ended may still be on its way out: its window goes when its process does.
bool no_resident_within(std::chrono::seconds limit) {
  // Polls every 20 ms and returns false only once the limit has passed with a resident still
  // present.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (find_resident() != nullptr) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// With no resident, every call reports failure or nothing; announce_window returns nothing, so
// that call only has to return.
TEST(ResidentMessages, NothingHappensWithoutResident) {
  ASSERT_TRUE(no_resident_within(std::chrono::seconds(30))) << "a resident window of another test stays";
  EXPECT_FALSE(post_to_resident(MSG_CAPTURE));
  EXPECT_EQ(query_resident_hotkey(), std::nullopt);
  EXPECT_FALSE(set_resident_hotkey(2, 0x41));
  EXPECT_FALSE(request_update_hold(find_resident()));
  EXPECT_EQ(tray_icon_rect(), std::nullopt);
  announce_window(GetDesktopWindow(), true);
}

TEST(ResidentMessages, PostsReachTheResident) {
  FakeResident resident;
  EXPECT_EQ(find_resident(), resident.window());
  EXPECT_TRUE(post_to_resident(MSG_CAPTURE));
  EXPECT_TRUE(post_to_resident(MSG_QUIT));
  // The handle is never used as a window; it only travels as wparam.
  HWND studio_window = reinterpret_cast<HWND>(0x1234);
  announce_window(studio_window, false);
  announce_window(studio_window, true);
  const auto pid = static_cast<LPARAM>(GetCurrentProcessId());
  // Posts arrive in send order; false announces MSG_CAPTURE_OPENED and true announces
  // MSG_PANEL_OPENED, each carrying the handle and this process id.
  EXPECT_EQ(resident.received(4), (std::vector<Received>{{MSG_CAPTURE, 0, 0},
                                                         {MSG_QUIT, 0, 0},
                                                         {MSG_CAPTURE_OPENED, 0x1234, pid},
                                                         {MSG_PANEL_OPENED, 0x1234, pid}}));
}

TEST(ResidentMessages, QueryDecodesTheReply) {
  FakeResident resident;
  EXPECT_EQ(query_resident_hotkey(), std::nullopt) << "0 means no hotkey";
  // The reply packs mods above bit 16 and the key in the low 16 bits: (6 << 16) | 0x41 decodes to
  // Hotkey{6, 0x41}.
  resident.reply = (6 << 16) | 0x41;
  EXPECT_EQ(query_resident_hotkey(), (Hotkey{6, 0x41}));
  // The first query was recorded too, so the second is message 2.
  EXPECT_EQ(resident.received(2).back(), (Received{MSG_QUERY_HOTKEY, 0, 0}));
  EXPECT_EQ(hotkey_from_reply((2u << 16) | 0x2C), (Hotkey{2, 0x2C}));
}

// Each reply is used for both requests; only 1 grants, and 0, 2 and -1 all refuse.
TEST(ResidentMessages, RequestsCountOnlyAnExactYes) {
  FakeResident resident;
  const struct {
    LRESULT reply;
    bool granted;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    resident.reply = c.reply;
    EXPECT_EQ(set_resident_hotkey(6, 0x34), c.granted) << c.reply;
    EXPECT_EQ(request_update_hold(find_resident()), c.granted) << c.reply;
  }
  // Only the first two of the eight messages are checked, because their arguments do not depend on
  // the reply.
  const std::vector<Received> got = resident.received(2);
  EXPECT_EQ(got[0], (Received{MSG_SET_HOTKEY, 6, 0x34}));
  // The update-hold request carries this process id in wparam.
  EXPECT_EQ(got[1], (Received{MSG_BEGIN_UPDATE_HOLD, GetCurrentProcessId(), 0}));
}

// The procedure sleeps past the sender's limit, so both calls fail even though the reply is 1.
TEST(ResidentMessages, ResidentThatDoesNotAnswerInTimeRefuses) {
  FakeResident resident;
  resident.reply = 1;
  resident.hang = true;
  EXPECT_FALSE(set_resident_hotkey(2, 0x41));
  EXPECT_EQ(query_resident_hotkey(), std::nullopt);
}

}  // namespace
}  // namespace nesk::core
