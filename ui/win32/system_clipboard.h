#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "ui/text/clipboard.h"

namespace nesk::ui::win32 {

// The Windows clipboard's CF_UNICODETEXT. Another program may hold the clipboard for a moment,
// so opening it is tried a few times before the call gives up with the system's error.
class SystemClipboard final : public Clipboard {
 public:
  // The window that owns what this writes; may be null.
  explicit SystemClipboard(HWND owner = nullptr) : owner_(owner) {}

  std::optional<std::wstring> read_text() override;
  core::Status write_text(std::wstring_view text) override;

  // As read_text, but telling a clipboard that cannot be opened (an error) from one without
  // text (nothing).
  core::Result<std::optional<std::wstring>> try_read_text();

 private:
  HWND owner_;
};

}  // namespace nesk::ui::win32
