/*
 * Turns UTF-8 text and a Font into DirectWrite layouts through one path, so that what layout
 * measures is what gets drawn. format keeps one IDWriteTextFormat per family, size and weight.
 * Manrope always comes from the bundled collection. line_layout builds a layout from that format.
 * measure and layout first look in per-frame caches keyed by cache_key, and make_layout shortens
 * Ellipsis text by a binary search over line_width. Every method reads factory_ and fonts_, so
 * nothing works until create succeeds; end_frame lets both caches drop entries that no recent
 * frame used.
 */
#include "ui/win32/text_system.h"

#include <algorithm>
#include <string>

#include "core/unicode.h"
#include "ui/win32/hresult.h"

namespace nesk::ui::win32 {
namespace {

// Wide enough for any line, small enough to keep DirectWrite's arithmetic exact.
constexpr float kUnbounded = 1e6f;
// Layout widths measured by DirectWrite, fed back to it, must not wrap the text anew through
// float rounding.
constexpr float kWidthSlack = 0.01f;
// A single UTF-16 unit, appended after the kept start of the text when it is cut.
constexpr wchar_t kEllipsis[] = L"\u2026";

// A low surrogate, the second unit of a pair. A cut at such an index would split the pair, so cut
// steps back one unit: in units 'a', high, low, cutting at 2 keeps only 'a'.
bool is_trail_surrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Everything a measurement or layout depends on, as one key.
std::string cache_key(std::string_view text, const Font& font, TextWrap wrap, std::optional<float> width) {
  // The family comes first and ends with a NUL, and the text comes last, so neither can run into
  // the numbers between them. std::to_string prints six decimals, so widths that are equal to six
  // decimals share a key; '-' marks no width.
  std::string key = font.family;
  key += '\0';
  key += std::to_string(font.size) + ' ' + std::to_string(font.weight) + ' ' +
         std::to_string(static_cast<int>(wrap)) + ' ' + (width ? std::to_string(*width) : "-");
  key += '\0';
  key += text;
  return key;
}

}  // namespace

// The private constructor forces creation through here. The shared factory is asked for
// IDWriteFactory5 because UiFonts needs its in-memory loader, and any failure returns an error
// with no TextSystem.
core::Result<std::unique_ptr<TextSystem>> TextSystem::create() {
  std::unique_ptr<TextSystem> system(new TextSystem());
  HRESULT hr = DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory5),
                                   reinterpret_cast<IUnknown**>(system->factory_.put()));
  if (FAILED(hr)) return hresult_error("creating the DirectWrite factory", hr);
  core::Result<UiFonts> fonts = UiFonts::load(system->factory_.get());
  if (!fonts) return fonts.error();
  system->fonts_ = std::move(fonts).value();
  return system;
}

// Asks the system font collection afresh on each call; format calls it only when a key is missing.
// A failure counts as absent, which sends format to Manrope.
bool TextSystem::system_has(const std::wstring& family) {
  core::ComPtr<IDWriteFontCollection1> system;
  if (FAILED(factory_->GetSystemFontCollection(FALSE, system.put(), FALSE))) return false;
  UINT32 index = 0;
  BOOL exists = FALSE;
  return SUCCEEDED(system->FindFamilyName(family.c_str(), &index, &exists)) && exists;
}

IDWriteTextFormat* TextSystem::format(const Font& font) {
  const auto key = std::make_tuple(font.family, font.size, font.weight);
  auto found = formats_.find(key);
  if (found != formats_.end()) return found->second.get();
  std::wstring family = core::to_wide(font.family);
  IDWriteFontCollection* collection = nullptr;
  // Manrope comes from the bundled collection even when the system has it installed. A null
  // collection makes CreateTextFormat use the system collection.
  if (font.family == "Manrope" || !system_has(family)) {
    // A family the system lacks would draw nothing at all; the interface's own font is better.
    collection = fonts_.collection();
    family = L"Manrope";
  }
  core::ComPtr<IDWriteTextFormat> created;
  const HRESULT hr = factory_->CreateTextFormat(family.c_str(), collection,
                                                static_cast<DWRITE_FONT_WEIGHT>(font.weight), DWRITE_FONT_STYLE_NORMAL,
                                                DWRITE_FONT_STRETCH_NORMAL, font.size, L"en-us", created.put());
  // A failure is not cached, so the next call with the same font tries again.
  if (FAILED(hr)) return nullptr;
  // The key holds the requested family, so a substituted font is found again without another
  // system lookup.
  return formats_.emplace(key, std::move(created)).first->second.get();
}

core::ComPtr<IDWriteTextLayout> TextSystem::line_layout(const std::wstring& text, const Font& font, bool wrap, float width) {
  IDWriteTextFormat* text_format = format(font);
  if (text_format == nullptr) return nullptr;
  core::ComPtr<IDWriteTextLayout> layout;
  // The height is kUnbounded so nothing is clipped vertically; only the width drives wrapping.
  if (FAILED(factory_->CreateTextLayout(text.data(), static_cast<UINT32>(text.size()), text_format, width, kUnbounded,
                                        layout.put()))) {
    return nullptr;
  }
  // Whole words: a word wider than the box overflows it rather than breaking inside.
  layout->SetWordWrapping(wrap ? DWRITE_WORD_WRAPPING_WHOLE_WORD : DWRITE_WORD_WRAPPING_NO_WRAP);
  return layout;
}

// The unwrapped width with trailing spaces included, or 0 when DirectWrite fails; make_layout
// compares this against the box.
float TextSystem::line_width(const std::wstring& text, const Font& font) {
  core::ComPtr<IDWriteTextLayout> layout = line_layout(text, font, false, kUnbounded);
  DWRITE_TEXT_METRICS metrics{};
  if (!layout || FAILED(layout->GetMetrics(&metrics))) return 0;
  return metrics.widthIncludingTrailingWhitespace;
}

Size TextSystem::measure(std::string_view text, const Font& font, TextWrap wrap, std::optional<float> max_width) {
  // Wrapping needs a width: Wrap with no max_width is measured as a single line.
  const bool wraps = wrap == TextWrap::Wrap && max_width.has_value();
  // One line measures the same whatever the width.
  std::string key = cache_key(text, font, wraps ? TextWrap::Wrap : TextWrap::NoWrap,
                              wraps ? max_width : std::nullopt);
  // Example: "OK" measured with NoWrap and with Wrap but no width shares one entry, since both are
  // keyed as NoWrap with '-'.
  if (const Size* known = measured_.find(key)) return *known;
  core::ComPtr<IDWriteTextLayout> layout =
      line_layout(core::to_wide(text), font, wraps, wraps ? std::max(*max_width, 0.0f) : kUnbounded);
  DWRITE_TEXT_METRICS metrics{};
  // A failure returns a zero size and caches nothing.
  if (!layout || FAILED(layout->GetMetrics(&metrics))) return {};
  // Trailing spaces count on a single line but not at the break of a wrapped one.
  return measured_.put(std::move(key),
                       {wraps ? metrics.width : metrics.widthIncludingTrailingWhitespace, metrics.height});
}

// The key keeps the full wrap mode and width, because Ellipsis and NoWrap at the same width can
// lay out different text.
core::ComPtr<IDWriteTextLayout> TextSystem::layout(std::string_view text, const Font& font, TextWrap wrap, float width) {
  std::string key = cache_key(text, font, wrap, width);
  if (const core::ComPtr<IDWriteTextLayout>* known = layouts_.find(key)) return *known;
  core::ComPtr<IDWriteTextLayout> made = make_layout(text, font, wrap, width);
  // Null layouts stay out of the cache, so a failure is tried again on the next call.
  if (made) layouts_.put(std::move(key), made);
  return made;
}

void TextSystem::end_frame() {
  measured_.end_frame();
  layouts_.end_frame();
}

core::ComPtr<IDWriteTextLayout> TextSystem::make_layout(std::string_view text, const Font& font, TextWrap wrap,
                                                  float width) {
  std::wstring wide = core::to_wide(text);
  // The slack widens the box slightly, so text measured at exactly this width does not wrap anew.
  if (wrap == TextWrap::Wrap) return line_layout(wide, font, true, width + kWidthSlack);
  // Only Ellipsis text wider than the box is cut. NoWrap text and Ellipsis text that fits fall
  // through unchanged.
  if (wrap == TextWrap::Ellipsis && line_width(wide, font) > width + kWidthSlack) {
    // The longest start of the text that fits with the "…" after it; at least the "…" alone.
    const auto cut = [&wide](std::size_t n) {
      if (n < wide.size() && is_trail_surrogate(wide[n])) --n;
      std::wstring start = wide.substr(0, n);
      while (!start.empty() && start.back() == L' ') start.pop_back();
      return start + kEllipsis;
    };
    // Binary search for the largest length lo in [0, size] whose cut fits, assuming the width
    // grows with length. mid rounds up so lo = mid always moves. Example: size 10, fits up to 6:
    // mid 5 fits, lo 5; mid 8 fails, hi 7; mid 6 fits, lo 6; mid 7 fails, hi 6; done.
    std::size_t lo = 0;
    std::size_t hi = wide.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo + 1) / 2;
      if (line_width(cut(mid), font) <= width + kWidthSlack) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    // lo may be 0, which leaves the ellipsis alone even if it is wider than the box.
    wide = cut(lo);
  }
  // A negative width is clamped to 0 before the slack is added.
  return line_layout(wide, font, false, std::max(width, 0.0f) + kWidthSlack);
}

}  // namespace nesk::ui::win32
