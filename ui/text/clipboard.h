#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"

namespace nesk::ui {

// The system clipboard as text editing sees it: plain UTF-16 text in, plain text out. The
// window layer provides the real one; tests give a fake.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // The clipboard's text; nothing when it holds no text or cannot be opened.
  virtual std::optional<std::wstring> read_text() = 0;
  virtual core::Status write_text(std::wstring_view text) = 0;
};

}  // namespace nesk::ui
