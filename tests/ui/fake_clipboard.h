/*
 * Clipboard kept in memory for tests: reads return content, and writes store the text unless
 * fail_writes makes them return an error.
 */
#pragma once

#include <optional>
#include <string>

#include "ui/text/clipboard.h"

namespace nesk::ui {

class FakeClipboard final : public Clipboard {
 public:
  std::optional<std::wstring> read_text() override { return content; }
  core::Status write_text(std::wstring_view text) override {
    if (fail_writes) return core::Error{"clipboard busy", {}};
    content = std::wstring(text);
    return {};
  }

  std::optional<std::wstring> content;
  bool fail_writes = false;
};

}  // namespace nesk::ui
