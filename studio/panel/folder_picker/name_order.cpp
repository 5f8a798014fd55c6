#include "studio/panel/folder_picker/name_order.h"

#include <windows.h>

#include "core/unicode.h"

namespace nesk::studio::panel {
namespace {

constexpr wchar_t kCapitalSigma = 0x03A3;
constexpr wchar_t kFinalSigma = 0x03C2;
constexpr wchar_t kCapitalIWithDot = 0x0130;

bool is_high(wchar_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(wchar_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Windows' invariant lower-case table: the simple one-to-one mappings, surrogate pairs included.
std::wstring simple_lower(std::wstring_view text) {
  if (text.empty()) return {};
  std::wstring out(text.size(), L'\0');
  const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(), static_cast<int>(text.size()),
                              out.data(), static_cast<int>(out.size()), nullptr, nullptr, 0);
  if (n <= 0) return std::wstring(text);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// A letter with case of its own: it changes under one of the two mappings.
bool is_cased(wchar_t u) {
  wchar_t lower = u, upper = u;
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, &u, 1, &lower, 1, nullptr, nullptr, 0);
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &u, 1, &upper, 1, nullptr, nullptr, 0);
  return lower != u || upper != u;
}

// Marks and the punctuation that sits inside words are skipped when looking for a sigma's
// neighbours.
bool is_case_ignorable(wchar_t u) {
  if (u == L'\'' || u == L'.' || u == L':' || u == 0x00B7 || u == 0x2019) return true;
  WORD type = 0;
  return GetStringTypeW(CT_CTYPE3, &u, 1, &type) && (type & C3_NONSPACING) != 0;
}

// A capital sigma ends a word when a cased letter comes before it and none after it.
bool is_final_sigma(std::wstring_view text, std::size_t at) {
  bool before = false;
  for (std::size_t i = at; i-- > 0;) {
    if (is_case_ignorable(text[i])) continue;
    before = is_cased(text[i]);
    break;
  }
  if (!before) return false;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (is_case_ignorable(text[i])) continue;
    return !is_cased(text[i]);
  }
  return true;
}

}  // namespace

std::string folder_sort_key(std::wstring_view name) {
  // Most names are ASCII, where the mapping is A-Z to a-z and the key is the bytes themselves.
  std::string ascii(name.size(), '\0');
  std::size_t n = 0;
  for (; n < name.size() && name[n] < 0x80; ++n) {
    const wchar_t u = name[n];
    ascii[n] = static_cast<char>(u >= L'A' && u <= L'Z' ? u + (L'a' - L'A') : u);
  }
  if (n == name.size()) return ascii;

  // Unpaired surrogates first become U+FFFD, as the name does when shown.
  std::wstring text;
  text.reserve(name.size() + 1);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const wchar_t u = name[i];
    if (is_high(u) && i + 1 < name.size() && is_low(name[i + 1])) {
      text += u;
      text += name[++i];
    } else if (is_high(u) || is_low(u)) {
      text += wchar_t{0xFFFD};
    } else if (u == kCapitalIWithDot) {
      // The one unconditional mapping to two characters: i and a combining dot above.
      text += L'i';
      text += wchar_t{0x0307};
    } else {
      text += u;
    }
  }
  std::wstring lower = simple_lower(text);
  if (lower.size() == text.size()) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == kCapitalSigma && is_final_sigma(text, i)) lower[i] = kFinalSigma;
    }
  }
  return core::utf8_lossy(lower);
}

}  // namespace nesk::studio::panel
