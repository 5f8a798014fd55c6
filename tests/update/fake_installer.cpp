// Stands in for the real installer: writes its arguments and every NESK_UPDATE_* variable it
// received (any letter case) to "installer.log" beside itself, then exits.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

// Converts in two passes: the first call, with no buffer, returns the byte count, and the second
// fills a string of that size. Because an explicit length is passed, no terminating null is added,
// and an empty input gives an empty string.
std::string utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                       nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain() {
  wchar_t own[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH * 4);
  std::wstring folder(own, length);
  // Keeps everything up to and including the last backslash, so appending a file name gives a path
  // beside the executable.
  folder.erase(folder.find_last_of(L'\\') + 1);

  int argc = 0;
  // Entry 0 is the program itself, so the loop from 1 logs only the arguments, joined by single
  // spaces.
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring log = L"program=" + std::wstring(own, length) + L"\nargs=";
  for (int i = 1; i < argc; ++i) log += (i > 1 ? L" " : L"") + std::wstring(argv[i]);
  log += L"\n";
  wchar_t* block = GetEnvironmentStringsW();
  // The block is a run of null-terminated entries closed by an empty one; stepping by wcslen + 1
  // visits each entry in turn.
  for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
    const std::wstring text(entry);
    // An ordinal, case-insensitive compare of the first 12 characters matches the prefix in any
    // letter case, and size > 12 requires at least one character after it; NESK_TEST_MARK below is
    // matched case-sensitively.
    if (text.size() > 12 && CompareStringOrdinal(text.c_str(), 12, L"NESK_UPDATE_", 12, TRUE) == CSTR_EQUAL)
      log += text + L"\n";
    if (text.rfind(L"NESK_TEST_MARK=", 0) == 0) log += text + L"\n";
  }
  FreeEnvironmentStringsW(block);

  const std::string bytes = utf8(log);
  // Writes under a temporary name and then renames it over installer.log, so a test polling for
  // installer.log only ever sees a complete file.
  const std::wstring temp = folder + L"installer.log.new";
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  MoveFileExW(temp.c_str(), (folder + L"installer.log").c_str(), MOVEFILE_REPLACE_EXISTING);
  return 0;
}
