/*
 * Tests PanelUpdates, the model behind the panel's update card, against FakeUpdateHost, which logs
 * each effect as one text line in a FakeSystem. The model owns the host, but the FakeSystem, card
 * and offered release outlive it and stay readable after each event. StateTable drives the model
 * into a stage through its own events, fires one event, and compares the resulting state, the
 * available release and the calls. The hand-off tests cover on_installer_ready: resolving the
 * application folder, one lookup of the resident window and its owner, the hold, the installer
 * launch with the resident's pid, then quit and close, or a failure message with the hold ended.
 */
#include "studio/panel/updates/panel_updates.h"

#include <gtest/gtest.h>

#include <functional>

#include "fake_update_host.h"
#include "studio/panel/updates/panel_updates.h"

namespace nesk::studio::panel {
namespace {

using testing::FakeSystem;
using testing::FakeUpdateHost;
using testing::kOtherWindow;
using testing::kOwnPid;
using testing::kResident;
using testing::kResidentPid;
using Calls = std::vector<std::string>;

// Every field except the version is fixed, so releases compare equal only when their versions
// match.
update::Release release(std::string version) {
  return update::Release{1, std::move(version), 1024, std::string(64, 'a'), "signed"};
}
// The cases treat 0.2.2 as the running version, so 0.2.3 counts as newer and 0.1.99 as older.
const update::Release kNewer = release("0.2.3");
// Shown when no resident can be found, its window has no owner, or the hold is refused or lost.
const std::string kRefused = "Finish the current capture and try again";

// Sets system.offered before construction, so the model starts with that cached release as
// available.
PanelUpdates make(FakeSystem& system, std::optional<update::Release> available = std::nullopt) {
  system.offered = std::move(available);
  return PanelUpdates(std::make_unique<FakeUpdateHost>(system), system.card, system.offered);
}

// Drives a fresh model into a stage through its own events.
void enter(PanelUpdates& updates, UpdateStage stage) {
  // Checked reuses the offered release when there is one, so entering the stage does not change
  // available_update. Without one it reports 0.2.2, which offers nothing. Downloading is reached
  // only with an offered release, because the action button would otherwise start a check. The
  // assert below catches a stage that was not reached.
  switch (stage) {
    case UpdateStage::Idle:
      break;
    case UpdateStage::Checking:
      updates.start_update_check(false);
      break;
    case UpdateStage::Checked:
      updates.start_update_check(false);
      updates.on_check_result(updates.available_update() ? *updates.available_update() : release("0.2.2"));
      break;
    case UpdateStage::Failed:
      updates.start_update_check(false);
      updates.on_check_result(core::Error{"earlier failure", {}});
      break;
    case UpdateStage::Downloading:
      updates.on_update_action();
      break;
  }
  ASSERT_EQ(updates.update_state().stage, stage);
}

TEST(PanelUpdates, StateTable) {
  using Event = std::function<void(PanelUpdates&)>;
  const Event auto_check = [](PanelUpdates& u) { u.start_update_check(false); };
  const Event manual_check = [](PanelUpdates& u) { u.start_update_check(true); };
  const Event action = [](PanelUpdates& u) { u.on_update_action(); };
  // Builds an event that delivers the given release as the check result. The release is captured
  // by value, so each case owns its copy.
  const auto checked = [](update::Release r) { return [r](PanelUpdates& u) { u.on_check_result(r); }; };
  const Event check_failed = [](PanelUpdates& u) {
    u.on_check_result(core::Error{"connect to localhost", {"refused"}});
  };
  const Event download_failed = [](PanelUpdates& u) {
    u.on_installer_ready(core::Error{"installer failed integrity check", {"detail"}});
  };
  // These expected states carry empty failure text.
  const UpdateState checking{UpdateStage::Checking, {}};
  const UpdateState done{UpdateStage::Checked, {}};
  const UpdateState downloading{UpdateStage::Downloading, {}};
  struct Case {
    const char* name;
    UpdateStage from;
    bool offered;  // a newer release is known before the event
    Event event;
    UpdateState to;
    std::optional<update::Release> available;
    Calls calls;
  } cases[] = {
      {"first automatic check", UpdateStage::Idle, false, auto_check, checking, {}, {"check auto", "redraw"}},
      {"manual check after a check", UpdateStage::Checked, false, manual_check, checking, {},
       {"check manual", "redraw"}},
      {"a check drops the failure text", UpdateStage::Failed, true, auto_check, checking, kNewer,
       {"check auto", "redraw"}},
      {"no second check while checking", UpdateStage::Checking, false, manual_check, checking, {}, {}},
      {"no check while downloading", UpdateStage::Downloading, true, auto_check, downloading, kNewer, {}},
      {"check finds a newer release", UpdateStage::Checking, false, checked(kNewer), done, kNewer, {"redraw"}},
      {"check finds the running version", UpdateStage::Checking, true, checked(release("0.2.2")), done, {},
       {"redraw"}},
      {"check finds an older release", UpdateStage::Checking, true, checked(release("0.1.99")), done, {},
       {"redraw"}},
      {"unreadable version counts as none", UpdateStage::Checking, true, checked(release("v0.3")), done, {},
       {"redraw"}},
      {"failed check keeps the offered release", UpdateStage::Checking, true, check_failed,
       UpdateState::failed("Check failed · connect to localhost"), kNewer, {"redraw"}},
      {"button without a release checks manually", UpdateStage::Checked, false, action, checking, {},
       {"check manual", "redraw"}},
      {"button after a failed check checks again", UpdateStage::Failed, false, action, checking, {},
       {"check manual", "redraw"}},
      {"button with a cached release downloads at once", UpdateStage::Idle, true, action, downloading, kNewer,
       {"download 0.2.3", "redraw"}},
      {"button after a failure downloads again", UpdateStage::Failed, true, action, downloading, kNewer,
       {"download 0.2.3", "redraw"}},
      {"a stale second click downloads nothing more", UpdateStage::Downloading, true, action, downloading, kNewer,
       {}},
      {"failed download shows its message alone", UpdateStage::Downloading, true, download_failed,
       UpdateState::failed("installer failed integrity check"), kNewer, {"redraw"}},
  };
  // Calls are cleared after enter, so only the effects of the event under test are compared. The
  // table shows that events during Checking or Downloading are ignored without calls, that a check
  // result which is not newer clears the available release, and that a failed check keeps it.
  for (const Case& c : cases) {
    FakeSystem system;
    PanelUpdates updates = make(system, c.offered ? std::optional(kNewer) : std::nullopt);
    enter(updates, c.from);
    system.calls.clear();
    c.event(updates);
    EXPECT_EQ(updates.update_state(), c.to) << c.name;
    EXPECT_EQ(updates.available_update(), c.available) << c.name;
    EXPECT_EQ(system.calls, c.calls) << c.name;
  }
}

// A failed check is prefixed with the translated text through tr, chosen here by
// FakeSystem::russian.
TEST(PanelUpdates, FailedCheckInRussian) {
  FakeSystem system;
  system.russian = true;
  PanelUpdates updates = make(system);
  updates.start_update_check(false);
  updates.on_check_result(core::Error{"CDN HTTP 503", {}});
  EXPECT_EQ(updates.update_state(), UpdateState::failed("Не удалось проверить · CDN HTTP 503"));
}

// The hand-off once the installer is ready: the hold, the start and what each failure shows.
TEST(PanelUpdates, HandOffTable) {
  // The expected line holds the version, the updates folder, the executable's parent folder and
  // kResidentPid.
  const std::string launch = "launch 0.2.3 C:\\Data\\updates C:\\Apps\\nesk 4242";
  struct Case {
    const char* name;
    std::function<void(FakeSystem&)> arrange;
    UpdateState to;
    Calls calls;
  } cases[] = {
      {"installer started", [](FakeSystem&) {}, {UpdateStage::Downloading, {}},
       {"hold resident", launch, "post quit 0 to resident", "close"}},
      {"studio path unreadable", [](FakeSystem& s) { s.executable = core::os_error(ERROR_ACCESS_DENIED); },
       UpdateState::failed(core::os_error(ERROR_ACCESS_DENIED).message), {"redraw"}},
      {"studio path without a folder",
       [](FakeSystem& s) { s.executable = std::filesystem::path(L"nesk-studio.exe"); },
       UpdateState::failed("application folder"), {"redraw"}},
      {"no resident", [](FakeSystem& s) { s.residents.clear(); }, UpdateState::failed(kRefused), {"redraw"}},
      {"resident window without an owner", [](FakeSystem& s) { s.owners.clear(); }, UpdateState::failed(kRefused),
       {"redraw"}},
      {"hold refused", [](FakeSystem& s) { s.hold_granted = false; }, UpdateState::failed(kRefused),
       {"hold resident", "redraw"}},
      {"resident replaced while granting", [](FakeSystem& s) { s.owners_after_hold[kResident] = 999; },
       UpdateState::failed(kRefused), {"hold resident", "redraw"}},
      {"start failed ends the hold",
       [](FakeSystem& s) { s.launch = core::Error{"the installed version is current", {}}; },
       UpdateState::failed("the installed version is current"),
       {"hold resident", launch, "post end hold 77 to resident", "redraw"}},
      {"start failed after the resident ended",
       [](FakeSystem& s) {
         // The launch fails after the resident window lost its owner (pid 0). The expected calls
         // show no end-hold post in that case.
         s.launch = core::os_error(ERROR_FILE_NOT_FOUND);
         s.owners_after_launch[kResident] = 0;
       },
       UpdateState::failed(core::os_error(ERROR_FILE_NOT_FOUND).message), {"hold resident", launch, "redraw"}},
      {"started after the resident ended",
       [](FakeSystem& s) { s.owners_after_launch[kResident] = 0; }, {UpdateStage::Downloading, {}},
       {"hold resident", launch, "close"}},
  };
  // By default one resident window is found, owned by kResidentPid. on_update_action enters
  // Downloading before the installer is reported ready, and the available release survives every
  // outcome.
  for (const Case& c : cases) {
    FakeSystem system;
    system.residents = {kResident};
    system.owners = {{kResident, kResidentPid}};
    c.arrange(system);
    PanelUpdates updates = make(system, kNewer);
    updates.on_update_action();
    system.calls.clear();
    updates.on_installer_ready(InstallerReady{L"C:\\Data\\updates", kNewer});
    EXPECT_EQ(updates.update_state(), c.to) << c.name;
    EXPECT_EQ(updates.available_update(), kNewer) << c.name;
    EXPECT_EQ(system.calls, c.calls) << c.name;
  }
}

// The refused-hold text is translated like the check failure.
TEST(PanelUpdates, RefusedHoldInRussian) {
  FakeSystem system;
  system.russian = true;
  PanelUpdates updates = make(system, kNewer);
  updates.on_update_action();
  updates.on_installer_ready(InstallerReady{L"C:\\Data\\updates", kNewer});
  EXPECT_EQ(updates.update_state(), UpdateState::failed("Завершите текущий снимок и повторите"));
}

// Every lookup of the resident may find another window (one resident ended, another started):
// the hold, the installer's pid and the quit must all concern the one found first.
TEST(PanelUpdates, HandOffLooksTheResidentUpOnce) {
  // A second find_resident would return kOtherWindow, owned by pid 999. lookups must stay 1, and
  // the pid passed to launch must stay 4242.
  FakeSystem system;
  system.residents = {kResident, kOtherWindow};
  system.owners = {{kResident, kResidentPid}, {kOtherWindow, 999}};
  PanelUpdates updates = make(system, kNewer);
  updates.on_update_action();
  system.calls.clear();
  updates.on_installer_ready(InstallerReady{L"C:\\Data\\updates", kNewer});
  EXPECT_EQ(system.lookups, 1);
  EXPECT_EQ(system.calls, (Calls{"hold resident", "launch 0.2.3 C:\\Data\\updates C:\\Apps\\nesk 4242",
                                 "post quit 0 to resident", "close"}));
}

// Calls are hold, launch, then the end-hold post at index 2, which carries this side's own pid
// (77) to the same first window.
TEST(PanelUpdates, FailedStartEndsTheHoldOfTheSameResident) {
  FakeSystem system;
  system.residents = {kResident, kOtherWindow};
  system.owners = {{kResident, kResidentPid}, {kOtherWindow, 999}};
  system.launch = core::Error{"installer length mismatch", {}};
  PanelUpdates updates = make(system, kNewer);
  updates.on_update_action();
  system.calls.clear();
  updates.on_installer_ready(InstallerReady{L"C:\\Data\\updates", kNewer});
  EXPECT_EQ(system.lookups, 1);
  EXPECT_EQ(system.calls.at(2), "post end hold " + std::to_string(kOwnPid) + " to resident");
}

}  // namespace
}  // namespace nesk::studio::panel
