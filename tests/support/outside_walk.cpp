/*
 * Runs uia_walk.exe on a window, has it write its reads to a file in a temporary folder, and
 * parses that file back. format_reads and parse_reads share one line format: control type,
 * enabled, focused, automation id and name, tab-separated, with each flag written as 1, 0 or - for
 * unknown.
 */
#include "support/outside_walk.h"

#include <cstdint>
#include <sstream>

#include "support/outside_process.h"
#include "support/temp_folder.h"

namespace nesk::testing {
namespace {

wchar_t flag_letter(std::optional<bool> flag) {
  if (!flag) return L'-';
  return *flag ? L'1' : L'0';
}

std::optional<bool> letter_flag(const std::wstring& field) {
  if (field == L"1") return true;
  if (field == L"0") return false;
  return std::nullopt;
}

}  // namespace

std::wstring format_reads(const std::vector<UiaRead>& reads) {
  std::wstring text;
  for (const UiaRead& r : reads) {
    text += std::to_wstring(r.control_type) + L'\t' + flag_letter(r.enabled) + L'\t' + flag_letter(r.focused) + L'\t' +
            r.automation_id + L'\t' + r.name + L'\n';
  }
  return text;
}

std::vector<UiaRead> parse_reads(const std::wstring& text) {
  std::vector<UiaRead> reads;
  std::wistringstream lines(text);
  std::wstring line;
  while (std::getline(lines, line)) {
    std::vector<std::wstring> fields;
    std::wistringstream parts(line);
    std::wstring field;
    while (std::getline(parts, field, L'\t')) fields.push_back(field);
    // getline drops a trailing empty field, so "50000\t1\t-\tok\t" splits into four fields; the
    // fifth, an empty name, is put back here.
    if (fields.size() == 4) fields.emplace_back();  // an empty name ends the line
    // Any other line, blank ones included, is skipped; a non-numeric first field makes stoi throw.
    if (fields.size() != 5) continue;
    UiaRead r;
    r.control_type = std::stoi(fields[0]);
    r.enabled = letter_flag(fields[1]);
    r.focused = letter_flag(fields[2]);
    r.automation_id = fields[3];
    r.name = fields[4];
    reads.push_back(std::move(r));
  }
  return reads;
}

std::optional<std::vector<UiaRead>> walk_from_outside(const std::wstring& exe, HWND window,
                                                      std::chrono::milliseconds limit) {
  const TempFolder folder;
  const std::filesystem::path out = folder / L"reads.txt";
  const std::wstring arguments =
      std::to_wstring(reinterpret_cast<std::uintptr_t>(window)) + L" \"" + out.wstring() + L"\"";
  // Only exit code 0 counts; a failed start, a timeout or any other code gives none.
  if (run_outside(exe, arguments, limit) != std::optional<DWORD>(0)) return std::nullopt;
  const std::string bytes = read_bytes(out);
  // The file holds raw wchar_t bytes; an odd trailing byte is dropped by the division.
  return parse_reads(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t)));
}

}  // namespace nesk::testing
