#pragma once

#include <windows.h>

#include <chrono>
#include <thread>

namespace nesk::testing {

// Dispatches this thread's messages until `done` holds or the time is up; tests that wait on
// another process keep their own windows answering meanwhile.
template <class Done>
bool pump_until(Done&& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace nesk::testing
