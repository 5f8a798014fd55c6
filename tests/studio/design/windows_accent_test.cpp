/*
 * Tests init_windows_accent against a fake UI settings object, a fake UI thread and a fake
 * activation system. Init reads the accent colour into a WindowsAccentColour global, registers a
 * colour-changed handler and queues a watcher step on the UI executor. A raised event signals the
 * watcher. On its next step the watcher reads the colour again and notifies observers only when
 * the packed RGB value differs. Replacing the global drops the registration, which removes the
 * token and wakes the watcher so it ends. TearDown checks that no counted capture objects outlive
 * each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fake_ui_settings.h"
#include "fake_ui_thread.h"
#include "studio/design/windows_accent/init_windows_accent.h"
#include "studio/design/windows_accent/windows_accent.h"

namespace nesk::studio::design {
namespace {

// The first byte is alpha, which the global drops, so BLUE packs to 0x0078D4 and GREEN to
// 0x10893E, the values the cases below expect.
constexpr UiColor BLUE{0xFF, 0x00, 0x78, 0xD4};
constexpr UiColor GREEN{0xFF, 0x10, 0x89, 0x3E};

class WindowsAccentTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Replacing the global ends the registration, and with it the watcher.
    globals.set(WindowsAccentColour{});
    // Runs the watcher's last step so it finishes and lets go of what it holds before the objects
    // are counted.
    ui.executor.run_pending();
    // The fake settings object is destroyed before the comparison, so the count can return to the
    // baseline taken before the fakes existed.
    system.settings.reset();
    EXPECT_EQ(live_capture_objects().load(), alive_before_);
  }

  // Passes the fake system's platform; the on-system test below calls the overload without one.
  void init() { init_windows_accent(globals, ui.executor, system.platform()); }
  // Falls back to a static default value when the global is missing, so a failed EXPECT_NE does
  // not go on to dereference null.
  const WindowsAccentColour& global() {
    const WindowsAccentColour* value = globals.get<WindowsAccentColour>();
    EXPECT_NE(value, nullptr);
    static const WindowsAccentColour none;
    return value != nullptr ? *value : none;
  }
  FakeUiSettings& settings() { return *system.settings.get(); }

  // Counted before the fakes are made.
  const std::int64_t alive_before_ = live_capture_objects().load();
  ui::FakeUiThread ui;
  ui::Globals globals;
  FakeAccentSystem system;
};

// One read fills the accent from the fake's default colour, and the registration keeps both the
// settings pointer and the fake's fixed token.
TEST_F(WindowsAccentTest, InitReadsTheColourRegistersAndWatches) {
  init();
  EXPECT_EQ(global().accent, 0x0078D4u);
  EXPECT_EQ(global().registration.settings(), static_cast<IUISettings3*>(&settings()));
  EXPECT_EQ(global().registration.token(), FakeUiSettings::TOKEN);
  EXPECT_TRUE(settings().handler);
  EXPECT_EQ(settings().reads, 1);
  // The queued step runs the watcher up to its first wait.
  EXPECT_EQ(ui.executor.run_pending(), 1) << "the watcher's first step";
}

// The watcher is not yet waiting when the five events arrive, so they collapse into one signal,
// and reads goes from 1 to 2 rather than 6.
TEST_F(WindowsAccentTest, ABurstBeforeTheWatcherRunsReadsTheColourOnce) {
  init();
  settings().raise(5);
  EXPECT_EQ(ui.executor.run_pending(), 1);  // up to the wait, which finds the signal
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_EQ(settings().reads, 2);
  EXPECT_EQ(ui.executor.run_pending(), 0);
}

TEST_F(WindowsAccentTest, ObserversHearOfAChangedColourOnly) {
  struct Case {
    std::string name;
    std::variant<UiColor, HRESULT> at_start;
    std::optional<std::uint32_t> first;
    std::variant<UiColor, HRESULT> after_event;
    int notified;
    std::optional<std::uint32_t> then;
  };
  // Worked rows: "no longer reported" keeps 0x0078D4 after a failing read and notifies no one.
  // "Reported once registered" starts with no accent, yet the handler is still registered, so the
  // later GREEN read sets 0x10893E and notifies once.
  const Case cases[] = {
      {"unchanged, alpha dropped", UiColor{0x80, 0x00, 0x78, 0xD4}, 0x0078D4, BLUE, 0, 0x0078D4},
      {"changed", BLUE, 0x0078D4, GREEN, 1, 0x10893E},
      {"no longer reported", BLUE, 0x0078D4, E_FAIL, 0, 0x0078D4},
      {"reported once registered", E_FAIL, std::nullopt, GREEN, 1, 0x10893E},
      {"never reported", E_FAIL, std::nullopt, E_FAIL, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().colour = c.at_start;
    init();
    EXPECT_EQ(global().accent, c.first);
    // The watcher must reach its wait before the event, or the raise would not be the step that
    // run_next executes.
    ASSERT_EQ(ui.executor.run_pending(), 1);
    int notified = 0;
    // Subscribing after init keeps the initial read out of the count.
    ui::Subscription subscription = globals.observe<WindowsAccentColour>([&notified] { ++notified; });
    settings().colour = c.after_event;
    settings().raise();
    ASSERT_EQ(ui.run_next(), 1);
    EXPECT_EQ(notified, c.notified);
    EXPECT_EQ(global().accent, c.then);
    EXPECT_TRUE(global().registration.settings()) << "the value keeps its registration";

    // Each case ends its own registration and watcher and zeroes the fake's counters, because the
    // same settings object is reused by the next init.
    globals.set(WindowsAccentColour{});
    ASSERT_EQ(ui.run_next(), 1) << "the watcher ends";
    settings().reads = 0;
    settings().removed.clear();
  }
}

// A failed activation gives no object, so there is no colour. A refused registration still reads
// the colour but keeps no registration. Neither path queues a watcher step.
TEST_F(WindowsAccentTest, WithoutARegistrationTheGlobalHoldsTheColourAloneAndNothingWatches) {
  struct Case {
    std::string name;
    HRESULT activation;
    HRESULT registering;
    std::optional<std::uint32_t> accent;
  };
  const Case cases[] = {
      {"class not registered", REGDB_E_CLASSNOTREG, S_OK, std::nullopt},
      {"registration refused", S_OK, E_ACCESSDENIED, 0x0078D4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    system.activation = c.activation;
    settings().registering = c.registering;
    init();
    EXPECT_EQ(global().accent, c.accent);
    EXPECT_EQ(global().registration.settings(), nullptr);
    EXPECT_EQ(ui.executor.run_pending(), 0);
    EXPECT_FALSE(settings().handler);
    // A count back to one shows that init released every reference it took on the failing paths.
    EXPECT_EQ(settings().references(), 1u) << "only the test holds the object";
  }
}

// needs_apartment makes the fake require the thread to join the multithreaded apartment before
// activation succeeds.
TEST_F(WindowsAccentTest, AThreadOutsideTheWindowsRuntimeJoinsTheMultithreadedApartment) {
  system.needs_apartment = true;
  init();
  EXPECT_TRUE(system.joined);
  EXPECT_EQ(global().accent, 0x0078D4u);
  EXPECT_NE(global().registration.settings(), nullptr);
}

TEST_F(WindowsAccentTest, DroppingTheGlobalRemovesTheRegistrationAndEndsTheWatcher) {
  init();
  ASSERT_EQ(ui.executor.run_pending(), 1);
  // The test's reference plus the one held by the live registration.
  EXPECT_EQ(settings().references(), 2u);
  // Any replacement value drops the registration, even one that carries an accent of its own.
  globals.set(WindowsAccentColour{0x123456});
  EXPECT_EQ(settings().removed, std::vector<std::int64_t>{FakeUiSettings::TOKEN});
  EXPECT_FALSE(settings().handler) << "Windows let go of the delegate";
  EXPECT_EQ(settings().references(), 1u);
  ASSERT_EQ(ui.run_next(), 1) << "the closed channel wakes the watcher, which ends";
  EXPECT_EQ(ui.executor.run_pending(), 0);
}

// The documented vtable slots: a wrong order in the declarations would only show on Windows.
TEST_F(WindowsAccentTest, UiSettingsMethodsSitInTheirDocumentedSlots) {
  // Reads the vtable through the IUISettings3 pointer. Slots 0 to 5 belong to IInspectable, so
  // GetColorValue, the add and the remove sit at 6, 7 and 8. The handler's Invoke follows
  // IUnknown's three methods at slot 3.
  void** slots = *reinterpret_cast<void***>(static_cast<IUISettings3*>(&settings()));
  using GetColorValueSlot = HRESULT(STDMETHODCALLTYPE*)(IUISettings3*, std::int32_t, UiColor*);
  using AddSlot = HRESULT(STDMETHODCALLTYPE*)(IUISettings3*, IColorValuesChangedHandler*, EventRegistrationToken*);
  using RemoveSlot = HRESULT(STDMETHODCALLTYPE*)(IUISettings3*, EventRegistrationToken);
  UiColor colour{};
  ASSERT_EQ(reinterpret_cast<GetColorValueSlot>(slots[6])(&settings(), UI_COLOR_TYPE_ACCENT, &colour), S_OK);
  EXPECT_EQ(settings().reads, 1);
  EXPECT_EQ(colour.B, 0xD4);
  // Init installs a handler, which the slot 7 call below needs.
  init();  // registers a delegate through the declarations
  EventRegistrationToken token{};
  ASSERT_EQ(reinterpret_cast<AddSlot>(slots[7])(&settings(), settings().handler.get(), &token), S_OK);
  EXPECT_EQ(token.value, FakeUiSettings::TOKEN);
  void** handler_slots = *reinterpret_cast<void***>(settings().handler.get());
  using InvokeSlot = HRESULT(STDMETHODCALLTYPE*)(IColorValuesChangedHandler*, IInspectable*, IInspectable*);
  // Calling the delegate directly signals the watcher just as a raised event would.
  EXPECT_EQ(reinterpret_cast<InvokeSlot>(handler_slots[3])(settings().handler.get(), nullptr, nullptr), S_OK);
  ASSERT_EQ(reinterpret_cast<RemoveSlot>(slots[8])(&settings(), token), S_OK);
  EXPECT_EQ(settings().removed, std::vector<std::int64_t>{FakeUiSettings::TOKEN});
  ASSERT_EQ(ui.executor.run_pending(), 1);
  ASSERT_EQ(ui.run_next(), 1);
  // Three reads: the direct slot 6 call, init's own read, and the watcher's read after the signal.
  EXPECT_EQ(settings().reads, 3) << "the signal sent through slot 3 had the watcher read the colour";
}

// Wine has no UISettings class: the application runs with no Windows colour.
TEST(WindowsAccentOnTheSystem, WineGivesNoColourAndNothingWatches) {
  // Runs only when ntdll exports wine_get_version; elsewhere activation succeeds and the
  // expectations below would not hold.
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr) {
    GTEST_SKIP() << "Windows has the class";
  }
  ui::FakeUiThread ui;
  ui::Globals globals;
  // Uses the overload with the real platform, where activation of the settings class fails.
  init_windows_accent(globals, ui.executor);
  const WindowsAccentColour* value = globals.get<WindowsAccentColour>();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->accent, std::nullopt);
  EXPECT_EQ(value->registration.settings(), nullptr);
  EXPECT_EQ(ui.executor.run_pending(), 0);
}

}  // namespace
}  // namespace nesk::studio::design
