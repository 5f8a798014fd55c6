/*
 * Turns the process command line into a StartRequest. process_arguments splits the system's
 * command line into strings, and parse_arguments looks for exact flags among them. Capture wins
 * over settings, and the panel is the default.
 */
#include "tray/arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "core/protocol.h"

namespace nesk::tray {

StartRequest parse_arguments(const std::vector<std::wstring>& arguments) {
  const auto has = [&](const wchar_t* flag) { return std::find(arguments.begin(), arguments.end(), flag) != arguments.end(); };
  StartRequest start;
  // The capture test comes first, so "--settings --capture" gives MSG_CAPTURE.
  start.request = has(L"--capture") ? core::MSG_CAPTURE : has(L"--settings") ? core::MSG_SETTINGS : core::MSG_PANEL;
  start.quit = has(L"--quit");
  start.background = has(L"--background");
  return start;
}

std::vector<std::wstring> process_arguments() {
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  if (!list) return arguments;
  for (int i = 0; i < count; ++i) arguments.emplace_back(list[i]);
  // The array from CommandLineToArgvW is freed only after every entry has been copied into the
  // vector.
  LocalFree(list);
  return arguments;
}

}  // namespace nesk::tray
