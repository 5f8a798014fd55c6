// Sends the messages named on the command line to a window of another process, each with every
// pair of junk parameters: small numbers, huge ones and addresses that would mean something in a
// program that trusted them. Posted and sent; exits 0 when every send was answered in time, so
// the window's thread kept working through all of it.
//
//   outside_messages.exe <window> <message>...   (decimal numbers)

#include <windows.h>

#include <cstdint>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::wcstoull(argv[1], nullptr, 10)));
  // 0x140000800: inside the first page of an executable at the usual base, zeros there.
  const std::uintptr_t junk[] = {0,           1,          2,           0x7FFF,
                                 0xFFFFFFFFu, 0x10000,    0x140000800u, 0x7FFFFFFEFFFFull,
                                 0xDEADBEEFCAFEBABEull, ~std::uintptr_t{0}};
  int unanswered = 0;
  for (int i = 2; i < argc; ++i) {
    const auto message = static_cast<UINT>(std::wcstoul(argv[i], nullptr, 10));
    for (const std::uintptr_t wparam : junk) {
      for (const std::uintptr_t lparam : junk) {
        PostMessageW(window, message, wparam, static_cast<LPARAM>(lparam));
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(window, message, wparam, static_cast<LPARAM>(lparam), SMTO_NORMAL, 5000, &answer)) {
          ++unanswered;
        }
      }
    }
  }
  return unanswered == 0 ? 0 : 1;
}
