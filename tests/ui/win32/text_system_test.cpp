/*
 * Tests the DirectWrite text stack. UiFonts loads a collection whose Manrope family holds weights
 * 400, 500 and 600. TextSystem measures and lays out text at the font's own line spacing, grows
 * wider with weight, wraps at spaces, keeps NoWrap and Ellipsis to one line, and falls back to
 * Manrope for families it lacks. The direct font checks use an isolated DirectWrite factory of
 * their own, apart from TextSystem's.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/win32/text_system.h"
#include "ui/win32/ui_fonts.h"

namespace nesk::ui::win32 {
namespace {

// An isolated factory shares no cached state with other factories. The pointer stays empty if
// creation fails, and callers test for that.
core::ComPtr<IDWriteFactory5> make_factory() {
  core::ComPtr<IDWriteFactory5> factory;
  DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, __uuidof(IDWriteFactory5),
                      reinterpret_cast<IUnknown**>(factory.put()));
  return factory;
}

TEST(UiFonts, ManropeFamilyHoldsWeights400To600) {
  core::ComPtr<IDWriteFactory5> factory = make_factory();
  ASSERT_TRUE(factory);
  core::Result<UiFonts> fonts = UiFonts::load(factory.get());
  ASSERT_TRUE(fonts) << fonts.error().full_text();
  IDWriteFontCollection1* collection = fonts.value().collection();
  UINT32 index = 0;
  BOOL exists = FALSE;
  ASSERT_HRESULT_SUCCEEDED(collection->FindFamilyName(L"Manrope", &index, &exists));
  ASSERT_TRUE(exists);
  core::ComPtr<IDWriteFontFamily1> family;
  ASSERT_HRESULT_SUCCEEDED(collection->GetFontFamily(index, family.put()));
  std::set<int> weights;
  // A set, so a weight held by several fonts in the family counts once.
  for (UINT32 i = 0; i < family->GetFontCount(); ++i) {
    core::ComPtr<IDWriteFont3> font;
    ASSERT_HRESULT_SUCCEEDED(family->GetFont(i, font.put()));
    weights.insert(font->GetWeight());
  }
  EXPECT_EQ(weights, (std::set<int>{400, 500, 600}));
}

class TextSystemTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so tests never see a null text_.
  void SetUp() override {
    core::Result<std::unique_ptr<TextSystem>> created = TextSystem::create();
    ASSERT_TRUE(created) << created.error().full_text();
    text_ = std::move(created).value();
  }
  std::unique_ptr<TextSystem> text_;
  const Font font_{"Manrope", 20, 400};
};

// Manrope's own line spacing in font units: ascent, descent and line gap over the em.
float manrope_line_spacing(float size) {
  // Returns 0 on any failure along the way, which then fails the caller's EXPECT_NEAR.
  core::ComPtr<IDWriteFactory5> factory = make_factory();
  core::Result<UiFonts> fonts = UiFonts::load(factory.get());
  if (!fonts) return 0;
  core::ComPtr<IDWriteFontFamily1> family;
  core::ComPtr<IDWriteFont> font;
  // Takes the collection's first family as Manrope.
  fonts.value().collection()->GetFontFamily(0, family.put());
  if (!family) return 0;
  family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                               font.put());
  if (!font) return 0;
  DWRITE_FONT_METRICS m{};
  font->GetMetrics(&m);
  // Sums ascent, descent and line gap in design units and scales by size over units per em; for
  // instance 1000 + 300 + 0 units at 1000 per em and size 20 gives 26.
  return size * static_cast<float>(m.ascent + m.descent + m.lineGap) / static_cast<float>(m.designUnitsPerEm);
}

TEST_F(TextSystemTest, LineHeightIsTheFontsLineSpacing) {
  const Size one = text_->measure("Save", font_, TextWrap::NoWrap, std::nullopt);
  EXPECT_NEAR(one.height, manrope_line_spacing(20), 0.01f);
  // Loose bounds: they only show that the width is in the range of four letters at size 20.
  EXPECT_GT(one.width, 20);
  EXPECT_LT(one.width, 80);
}

TEST_F(TextSystemTest, HeavierWeightsAreWider) {
  const float w400 = text_->measure("Screenshot", {"Manrope", 20, 400}, TextWrap::NoWrap, std::nullopt).width;
  const float w600 = text_->measure("Screenshot", {"Manrope", 20, 600}, TextWrap::NoWrap, std::nullopt).width;
  EXPECT_GT(w600, w400);
}

TEST_F(TextSystemTest, WrappingBreaksAtSpaces) {
  const Size one_line = text_->measure("alpha beta gamma", font_, TextWrap::Wrap, std::nullopt);
  const float beta = text_->measure("alpha beta", font_, TextWrap::NoWrap, std::nullopt).width;
  // A limit one unit wider than "alpha beta" fits those two words on the first line and puts
  // "gamma" on the second, so the width is that of "alpha beta".
  const Size wrapped = text_->measure("alpha beta gamma", font_, TextWrap::Wrap, beta + 1);
  EXPECT_NEAR(wrapped.height, 2 * one_line.height, 0.01f);
  EXPECT_NEAR(wrapped.width, beta, 0.5f);
  // Nothing fits: every word on its own line, as wide as the widest.
  const Size narrowest = text_->measure("alpha beta gamma", font_, TextWrap::Wrap, 0);
  EXPECT_NEAR(narrowest.height, 3 * one_line.height, 0.01f);
  EXPECT_NEAR(narrowest.width, text_->measure("gamma", font_, TextWrap::NoWrap, std::nullopt).width, 0.5f);
}

TEST_F(TextSystemTest, NoWrapAndEllipsisMeasureOneLine) {
  // The 30 limit does not narrow the measure for either mode: both report the full single-line
  // width, above 100.
  const Size no_wrap = text_->measure("alpha beta gamma", font_, TextWrap::NoWrap, 30);
  const Size ellipsis = text_->measure("alpha beta gamma", font_, TextWrap::Ellipsis, 30);
  EXPECT_EQ(no_wrap, ellipsis);
  EXPECT_GT(no_wrap.width, 100);
}

TEST_F(TextSystemTest, EllipsisCutsToTheBox) {
  // Uses the layout rather than measure, because the ellipsis trimming shows only in the layout's
  // own metrics.
  core::ComPtr<IDWriteTextLayout> layout = text_->layout("alpha beta gamma", font_, TextWrap::Ellipsis, 90);
  ASSERT_TRUE(layout);
  DWRITE_TEXT_METRICS metrics{};
  ASSERT_HRESULT_SUCCEEDED(layout->GetMetrics(&metrics));
  EXPECT_LE(metrics.widthIncludingTrailingWhitespace, 90.01f);
  // Above 50, so the trimmed line still keeps part of the text instead of collapsing to the
  // ellipsis alone.
  EXPECT_GT(metrics.widthIncludingTrailingWhitespace, 50);
  EXPECT_EQ(metrics.lineCount, 1u);

  // Text that fits stays whole.
  core::ComPtr<IDWriteTextLayout> whole = text_->layout("alpha", font_, TextWrap::Ellipsis, 90);
  ASSERT_TRUE(whole);
  ASSERT_HRESULT_SUCCEEDED(whole->GetMetrics(&metrics));
  EXPECT_NEAR(metrics.widthIncludingTrailingWhitespace,
              text_->measure("alpha", font_, TextWrap::NoWrap, std::nullopt).width, 0.01f);
}

TEST_F(TextSystemTest, FamiliesTheSystemLacksFallBackToManrope) {
  const Size size = text_->measure("Save", {"No Such Family", 20, 500}, TextWrap::NoWrap, std::nullopt);
  // An unknown family must give exactly the same size as Manrope at the same weight.
  EXPECT_EQ(size, text_->measure("Save", {"Manrope", 20, 500}, TextWrap::NoWrap, std::nullopt));
}

}  // namespace
}  // namespace nesk::ui::win32
