#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/document/geometry.h"
#include "core/error.h"

namespace nesk::core {

// The CF_DIBV5 block of a picture, written on helper threads from the moment it is made so that
// other work on the same pixels (the PNG encode, the file) runs meanwhile. The bitmap must stay
// alive and unchanged while the block lives; a block never handed to the clipboard is freed.
class DibBlock {
 public:
  explicit DibBlock(const Bitmap& bitmap);
  ~DibBlock();
  DibBlock(const DibBlock&) = delete;
  DibBlock& operator=(const DibBlock&) = delete;

  struct Writing;

 private:
  friend Status copy_to_clipboard(HWND owner, const Bitmap& bitmap, std::span<const std::uint8_t> png,
                                  DibBlock* dib);
  std::unique_ptr<Writing> writing_;
};

// Puts the picture on the emptied clipboard as CF_DIBV5 (straight alpha) and as the registered
// "PNG" format: `png` when given (the bytes of the picture just saved), else encoded here; `dib`
// when given (a block started earlier for this same bitmap), else written here alongside the
// encode. The owner window may be null.
Status copy_to_clipboard(HWND owner, const Bitmap& bitmap, std::span<const std::uint8_t> png = {},
                         DibBlock* dib = nullptr);

// The CF_DIBV5 block: a BITMAPV5HEADER followed by top-down BGRA rows.
Result<std::vector<std::uint8_t>> dibv5_block(const Bitmap& bitmap);

}  // namespace nesk::core
