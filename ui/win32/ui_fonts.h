#pragma once

#include <dwrite_3.h>

#include "core/error.h"
#include "core/com_ptr.h"

namespace nesk::ui::win32 {

// The interface font: Manrope 400, 500 and 600 from the program's resources (assets/), as a
// collection with the one family "Manrope". The loader stays registered with the factory for as
// long as this lives, because the collection's font files read through it.
class UiFonts {
 public:
  static core::Result<UiFonts> load(IDWriteFactory5* factory);

  UiFonts() = default;
  UiFonts(UiFonts&& other) noexcept = default;
  UiFonts& operator=(UiFonts&& other) noexcept;
  ~UiFonts();

  IDWriteFontCollection1* collection() const { return collection_.get(); }

 private:
  void unregister();

  core::ComPtr<IDWriteFactory5> factory_;
  core::ComPtr<IDWriteInMemoryFontFileLoader> loader_;
  core::ComPtr<IDWriteFontCollection1> collection_;
};

}  // namespace nesk::ui::win32
