#pragma once

#include <dwrite_3.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "core/error.h"
#include "ui/text/text_measurer.h"
#include "core/com_ptr.h"
#include "ui/win32/frame_cache.h"
#include "ui/win32/ui_fonts.h"

namespace nesk::ui::win32 {

// DirectWrite text: measures for layout and lays text out for the renderer, the same way for
// both so that what layout measured is what gets drawn. "Manrope" comes from the program's
// own fonts; any other family from the system, or Manrope where the system lacks it.
class TextSystem : public TextMeasurer {
 public:
  static core::Result<std::unique_ptr<TextSystem>> create();

  Size measure(std::string_view text, const Font& font, TextWrap wrap, std::optional<float> max_width) override;

  // The text as drawn in a box `width` wide: wrapped at it, or one line, cut with "…" where
  // Ellipsis text does not fit. Null when DirectWrite fails.
  core::ComPtr<IDWriteTextLayout> layout(std::string_view text, const Font& font, TextWrap wrap, float width);

  IDWriteFactory5* factory() const { return factory_.get(); }

  // A frame was drawn: measurements and layouts no recent frame used are dropped.
  void end_frame();

 private:
  TextSystem() = default;
  IDWriteTextFormat* format(const Font& font);
  bool system_has(const std::wstring& family);
  core::ComPtr<IDWriteTextLayout> make_layout(std::string_view text, const Font& font, TextWrap wrap, float width);
  core::ComPtr<IDWriteTextLayout> line_layout(const std::wstring& text, const Font& font, bool wrap, float width);
  float line_width(const std::wstring& text, const Font& font);

  core::ComPtr<IDWriteFactory5> factory_;
  UiFonts fonts_;
  std::map<std::tuple<std::string, float, int>, core::ComPtr<IDWriteTextFormat>> formats_;
  // DirectWrite lays text out anew for each layout object, which costs far more than a lookup.
  FrameCache<Size> measured_;
  FrameCache<core::ComPtr<IDWriteTextLayout>> layouts_;
};

}  // namespace nesk::ui::win32
