/*
 * Tests that SystemClipboard writes text and reads it back unchanged, reads a clipboard with no
 * text as nothing rather than as an error, and fails both ways while another thread holds the
 * clipboard open. ClipboardHolder opens the clipboard on its own thread with a message-only
 * window, and keeps it open until the holder is destroyed.
 */
#include "ui/win32/system_clipboard.h"

#include <gtest/gtest.h>

#include <thread>

namespace nesk::ui::win32 {
namespace {

// Holds the clipboard open from another thread, as a program in the middle of a copy does.
class ClipboardHolder {
 public:
  ClipboardHolder() {
    // The window owns the open clipboard; the thread signals opened_ and then blocks on release_
    // until the destructor sets it.
    thread_ = std::thread([this] {
      HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
      OpenClipboard(window);
      SetEvent(opened_);
      WaitForSingleObject(release_, INFINITE);
      CloseClipboard();
      DestroyWindow(window);
    });
    // The constructor returns only once the other thread has the clipboard open, so the calls that
    // follow meet it held.
    WaitForSingleObject(opened_, INFINITE);
  }
  // Signals release_ before joining, or the thread would wait forever; the handles are closed only
  // after the join, because the thread still uses them.
  ~ClipboardHolder() {
    SetEvent(release_);
    thread_.join();
    CloseHandle(opened_);
    CloseHandle(release_);
  }
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;

 private:
  // Manual-reset events that start unsignalled. They are declared before thread_, so they exist
  // before the constructor starts the thread.
  HANDLE opened_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread thread_;
};

TEST(SystemClipboard, TextComesBackAsWritten) {
  SystemClipboard clipboard;
  // Covers a non-ASCII letter, a character outside the Basic Multilingual Plane, which takes a
  // surrogate pair in UTF-16, and a CRLF line break.
  const std::wstring text = L"caf\u00e9 \U0001F600 line\r\nnext";
  ASSERT_TRUE(clipboard.write_text(text));
  EXPECT_EQ(clipboard.read_text(), text);
  // Empty text reads back as an empty string, not as nothing.
  ASSERT_TRUE(clipboard.write_text(L""));
  EXPECT_EQ(clipboard.read_text(), std::wstring());
}

TEST(SystemClipboard, AClipboardWithoutTextReadsAsNothing) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  SystemClipboard clipboard;
  const auto text = clipboard.try_read_text();
  ASSERT_TRUE(text) << text.error().full_text();
  // Success holding an empty optional: no text, as opposed to a failure to read.
  EXPECT_FALSE(text.value().has_value());
  EXPECT_FALSE(clipboard.read_text());
}

TEST(SystemClipboard, AClipboardHeldByAnotherThreadIsAnError) {
  SystemClipboard clipboard;
  ASSERT_TRUE(clipboard.write_text(L"before"));
  core::Status written;
  // Starts as a success, so the later ASSERT_FALSE proves that the read itself failed.
  core::Result<std::optional<std::wstring>> read = std::optional<std::wstring>{};
  {
    // The holder's scope closes before the assertions, so the clipboard is free again for the
    // final read.
    const ClipboardHolder holder;
    written = clipboard.write_text(L"during");
    read = clipboard.try_read_text();
  }
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message, "cannot open the clipboard");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, "cannot open the clipboard");
  EXPECT_EQ(clipboard.read_text(), L"before");  // the failed write changed nothing
}

}  // namespace
}  // namespace nesk::ui::win32
