#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "studio_process.h"
#include "support/outside_walk.h"
#include "support/uia_client.h"

// The studio as a screen reader in another process reads it: Wine's UI Automation client asks
// the panel and the capture editor through WM_GETOBJECT for names, kinds, ids, enabled and focus.
// (Wine 8's client has no pattern calls, UiaGetPatternProvider and the pattern functions are
// stubs, and reads no pattern values as properties; the window tests make those calls on a real
// window's providers in-process, and the view tests on the panel's and the toolbar's frames.)
namespace nesk::studio {
namespace {

using namespace std::chrono_literals;

constexpr int kCheckBox = 50002, kRadioButton = 50013, kButton = 50000, kToolBar = 50021;

// The visible window of the process, once it shows.
HWND wait_for_window(DWORD pid) {
  struct Search {
    DWORD pid;
    HWND found;
  } search{pid, nullptr};
  pump_until([&] {
    EnumWindows([](HWND w, LPARAM p) -> BOOL {
      auto* s = reinterpret_cast<Search*>(p);
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == s->pid && IsWindowVisible(w)) {
        s->found = w;
        return FALSE;
      }
      return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  }, 30s);
  settle(500ms);
  return search.found;
}

const testing::UiaRead* find(const std::vector<testing::UiaRead>& reads, const std::wstring& automation_id) {
  for (const testing::UiaRead& r : reads) {
    if (r.automation_id == automation_id) return &r;
  }
  return nullptr;
}

// Walks the window's tree until `ready` holds of it (a page that fades in, a frame to come).
std::vector<testing::UiaRead> read_until(HWND window,
                                         const std::function<bool(const std::vector<testing::UiaRead>&)>& ready) {
  std::vector<testing::UiaRead> reads;
  int hung = 0;
  const bool read = pump_until([&] {
    std::optional<std::vector<testing::UiaRead>> walked = testing::walk_from_outside(NESK_UIA_WALK, window, 30s);
    if (!walked) {
      ++hung;
      return false;
    }
    reads = std::move(*walked);
    return ready(reads);
  }, 180s);
  if (!read && hung > 0) {
    ADD_FAILURE() << "Wine's UI Automation client failed or hung in " << hung << " walk(s) of 30 s; no read came in time";
  }
  return reads;
}

TEST(AccessProgram, TheCaptureSectionReadsWithItsNamesAndStates) {
  ASSERT_TRUE(testing::UiaClient().ok());
  PortableStudio studio(L"--settings", "{\"language\": \"En\", \"theme\": \"Light\", \"motion\": 0, \"auto_updates\": false}");
  ASSERT_TRUE(studio.started());
  const HWND panel = wait_for_window(studio.pid());
  ASSERT_NE(panel, nullptr);
  // Into Capture with the keyboard: Back, Dismiss, then the first row.
  press({VK_TAB}, 3);
  press({VK_SPACE});
  std::vector<testing::UiaRead> reads =
      read_until(panel, [](const auto& r) { return find(r, L"capture-cursor") != nullptr; });
  const testing::UiaRead* cursor = find(reads, L"capture-cursor");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->control_type, kCheckBox);
  EXPECT_EQ(cursor->name, L"Include the cursor");
  EXPECT_EQ(cursor->enabled, true);
  EXPECT_EQ(cursor->focused, false);
  const wchar_t* choices[] = {L"copy-policy-0", L"copy-policy-1", L"copy-policy-2"};
  const wchar_t* names[] = {L"On Done", L"Immediately", L"Manual"};
  for (int i = 0; i < 3; ++i) {
    const testing::UiaRead* choice = find(reads, choices[i]);
    ASSERT_NE(choice, nullptr) << i;
    EXPECT_EQ(choice->control_type, kRadioButton);
    EXPECT_EQ(choice->name, names[i]);
  }
  // Tab to the switch (Back, Dismiss, the shortcut, the switch): it reads as focused from outside.
  press({VK_TAB}, 4);
  reads = read_until(panel, [](const auto& r) {
    const testing::UiaRead* c = find(r, L"capture-cursor");
    return c != nullptr && c->focused == true;
  });
  ASSERT_NE(find(reads, L"capture-cursor"), nullptr);
  EXPECT_EQ(find(reads, L"capture-cursor")->focused, true);
  press({VK_ESCAPE}, 3);
  EXPECT_EQ(studio.wait(60s), std::optional<DWORD>(0));
}

TEST(AccessProgram, TheCaptureToolbarsButtonsAreFoundByNameInOrder) {
  ASSERT_TRUE(testing::UiaClient().ok());
  PortableStudio studio(L"--capture", "{\"language\": \"En\", \"motion\": 0}");
  ASSERT_TRUE(studio.started());
  const HWND editor = wait_for_window(studio.pid());
  ASSERT_NE(editor, nullptr);
  const std::vector<testing::UiaRead> reads =
      read_until(editor, [](const auto& r) { return find(r, L"close") != nullptr; });
  std::vector<std::wstring> buttons;
  bool toolbar = false;
  for (const testing::UiaRead& r : reads) {
    toolbar = toolbar || (r.control_type == kToolBar && r.automation_id == L"capture-toolbar");
    if (toolbar && r.control_type == kButton) buttons.push_back(r.name);
  }
  EXPECT_TRUE(toolbar);
  const std::vector<std::wstring> expected = {L"Region", L"Window", L"Screen", L"Close \u00B7 Esc"};
  EXPECT_EQ(buttons, expected);
  press({VK_ESCAPE});
  EXPECT_TRUE(studio.wait(60s).has_value());
}

}  // namespace
}  // namespace nesk::studio
