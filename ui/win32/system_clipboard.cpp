#include "ui/win32/system_clipboard.h"

#include <cstring>

namespace nesk::ui::win32 {
namespace {

// A program that copies keeps the clipboard open only briefly; waiting a little is kinder
// than failing a paste.
constexpr int open_attempts = 4;
constexpr DWORD open_retry_ms = 5;

// The open clipboard, closed when this goes.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) {
    for (int attempt = 0; attempt < open_attempts && !opened_; ++attempt) {
      if (attempt > 0) Sleep(open_retry_ms);
      opened_ = OpenClipboard(owner) != FALSE;
      if (!opened_) error_ = GetLastError();
    }
  }
  ~OpenedClipboard() {
    if (opened_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;

  bool opened() const { return opened_; }
  core::Error error() const {
    // Wine may fail without setting an error code; still say what failed.
    if (error_ == ERROR_SUCCESS) return core::Error{"cannot open the clipboard", {}};
    return core::Error{"cannot open the clipboard", {core::os_error(error_).message}};
  }

 private:
  bool opened_ = false;
  DWORD error_ = ERROR_SUCCESS;
};

}  // namespace

core::Result<std::optional<std::wstring>> SystemClipboard::try_read_text() {
  const OpenedClipboard clipboard(owner_);
  if (!clipboard.opened()) return clipboard.error();
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data == nullptr) return std::optional<std::wstring>{};
  const auto* memory = static_cast<const wchar_t*>(GlobalLock(data));
  if (memory == nullptr) return core::Error{"cannot read the clipboard", {core::last_os_error().message}};
  // The block may be larger than the text and, from a careless program, lack its terminator.
  const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < capacity && memory[length] != L'\0') ++length;
  std::wstring text(memory, length);
  GlobalUnlock(data);
  return std::optional<std::wstring>{std::move(text)};
}

std::optional<std::wstring> SystemClipboard::read_text() {
  auto text = try_read_text();
  if (!text) return std::nullopt;
  return std::move(text).value();
}

core::Status SystemClipboard::write_text(std::wstring_view text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block == nullptr) return core::Error{"cannot copy the text", {core::last_os_error().message}};
  // Freed here unless the clipboard took it over.
  struct Owned {
    HGLOBAL handle;
    ~Owned() {
      if (handle != nullptr) GlobalFree(handle);
    }
  } owned{block};
  auto* memory = static_cast<wchar_t*>(GlobalLock(block));
  if (memory == nullptr) return core::Error{"cannot copy the text", {core::last_os_error().message}};
  std::memcpy(memory, text.data(), text.size() * sizeof(wchar_t));
  memory[text.size()] = L'\0';
  GlobalUnlock(block);

  const OpenedClipboard clipboard(owner_);
  if (!clipboard.opened()) return clipboard.error();
  if (!EmptyClipboard()) return core::Error{"cannot copy the text", {core::last_os_error().message}};
  if (SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
    return core::Error{"cannot copy the text", {core::last_os_error().message}};
  }
  owned.handle = nullptr;
  return {};
}

}  // namespace nesk::ui::win32
