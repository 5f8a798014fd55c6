// Walks a window's UI Automation tree with Wine's node client and writes what it read to a file
// (UTF-16, the lines of format_reads), then ends at once. It releases no node on the way: the
// release is where Wine's client can hang for good, and ending the process frees them all.
//
//   uia_walk.exe <window> <file>   (the window as a decimal number); exits 0 once written

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <deque>

#include "support/outside_walk.h"
#include "support/uia_client.h"

namespace {

using nesk::testing::UiaClient;
using nesk::testing::UiaNode;
using nesk::testing::UiaRead;

// Depth first, as UiaClient::walk, with every node kept to the end (a deque keeps them in place).
void walk(const UiaClient& client, const UiaNode& node, std::deque<UiaNode>& kept, std::vector<UiaRead>& reads) {
  for (const UiaNode* child = &kept.emplace_back(client.navigate(node, NavigateDirection_FirstChild)); *child;
       child = &kept.emplace_back(client.navigate(*child, NavigateDirection_NextSibling))) {
    reads.push_back(client.read(*child));
    walk(client, *child, kept, reads);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::wcstoull(argv[1], nullptr, 10)));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const UiaClient client;
  if (!client.ok()) return 3;
  auto* kept = new std::deque<UiaNode>;  // never freed: see above
  kept->push_back(client.from_window(window));
  if (!kept->back()) return 4;
  std::vector<UiaRead> reads;
  walk(client, kept->back(), *kept, reads);
  const std::wstring text = nesk::testing::format_reads(reads);
  const HANDLE file = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 5;
  DWORD written = 0;
  const DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  const bool ok = WriteFile(file, text.data(), size, &written, nullptr) && written == size;
  CloseHandle(file);
  TerminateProcess(GetCurrentProcess(), ok ? 0 : 6);
  return 6;
}
