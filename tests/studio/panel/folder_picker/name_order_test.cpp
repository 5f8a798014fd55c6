#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "studio/panel/folder_picker/name_order.h"

namespace nesk::studio::panel {
namespace {

// Names in the order the enumeration gives them, and the order the picker shows them in.
struct OrderCase {
  const char* what;
  std::vector<std::wstring> found;
  std::vector<std::wstring> shown;
};

std::vector<std::wstring> shown_order(std::vector<std::wstring> names) {
  std::ranges::stable_sort(names, {}, [](const std::wstring& n) { return folder_sort_key(n); });
  return names;
}

TEST(FolderSortKey, OrdersNamesByLowerCaseCodePoints) {
  const OrderCase cases[] = {
      {"case ties keep the order found", {L"beta", L"Alpha", L"alpha"}, {L"Alpha", L"alpha", L"beta"}},
      {"the other tie order is kept too", {L"alpha", L"Alpha"}, {L"alpha", L"Alpha"}},
      {"code points, not a language's order", {L"\u00e9t\u00e9", L"Zebra", L"_x", L"2024"}, {L"2024", L"_x", L"Zebra", L"\u00e9t\u00e9"}},
      {"Cyrillic lowers too", {L"\u042f\u0431\u043b\u043e\u043a\u043e", L"\u0430\u0440\u0431\u0443\u0437"},
       {L"\u0430\u0440\u0431\u0443\u0437", L"\u042f\u0431\u043b\u043e\u043a\u043e"}},
      // A final capital sigma becomes the final small sigma (U+03C2), which comes before U+03C3.
      {"final sigma", {L"\u03b1\u03c3", L"\u0391\u03a3"}, {L"\u0391\u03a3", L"\u03b1\u03c3"}},
      {"a sigma inside a word is the plain small sigma", {L"\u03b1\u03c3\u03b1", L"\u0391\u03a3\u0391"},
       {L"\u03b1\u03c3\u03b1", L"\u0391\u03a3\u0391"}},
      // Capital I with a dot lowers to i and a combining dot (U+0307), which sorts after "iz".
      {"dotted capital I", {L"\u0130x", L"ix", L"iz"}, {L"ix", L"iz", L"\u0130x"}},
      // An unpaired surrogate counts as U+FFFD, beyond every letter of the basic plane.
      {"unpaired surrogate", {std::wstring(1, wchar_t(0xD800)) + L"a", L"\u4e2d"}, {L"\u4e2d", std::wstring(1, wchar_t(0xD800)) + L"a"}},
  };
  for (const OrderCase& c : cases) EXPECT_EQ(shown_order(c.found), c.shown) << c.what;
}

TEST(FolderSortKey, IsTheNameLowerCasedInUtf8) {
  EXPECT_EQ(folder_sort_key(L"Shots 2024"), "shots 2024");
  EXPECT_EQ(folder_sort_key(L"\u0130"), "i\xcc\x87");
  EXPECT_EQ(folder_sort_key(L"\u039f\u0394\u039f\u03a3"), "\xce\xbf\xce\xb4\xce\xbf\xcf\x82");
  EXPECT_EQ(folder_sort_key(std::wstring(1, wchar_t(0xDC00))), "\xef\xbf\xbd");
}

// ASCII names take a shortcut; it must give what the general mapping gives.
TEST(FolderSortKey, AsciiShortcutAgreesWithTheGeneralMapping) {
  for (wchar_t c = 1; c < 0x80; ++c) {
    const std::wstring name{L'x', c};
    // A trailing non-ASCII letter sends the same characters through the general mapping.
    const std::string general = folder_sort_key(name + L"\u00e9");
    EXPECT_EQ(folder_sort_key(name) + "\xc3\xa9", general) << static_cast<int>(c);
  }
}

}  // namespace
}  // namespace nesk::studio::panel
