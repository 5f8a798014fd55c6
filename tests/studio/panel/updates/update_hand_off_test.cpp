// The update check and the install hand-off against the local update host, a stand-in resident
// window and a stand-in installer that writes what it received to "installer.log".
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/file_system.h"
#include "core/protocol.h"
#include "core/unicode.h"
#include "local_host.h"
#include "release_signer.h"
#include "studio/panel/updates/panel_updates.h"
#include "studio/panel/updates/window_update_host.h"
#include "support/message_pump.h"
#include "support/temp_folder.h"
#include "update/installer.h"
#include "update/release_json.h"
#include "update/update_cache.h"
#include "update/update_check.h"

namespace nesk::studio::panel {
namespace {

using nesk::testing::pump_until;
using nesk::testing::TempFolder;
using update::testing::LocalHost;
using namespace std::chrono_literals;

// One protocol message seen by the resident window. The defaulted == lets whole sequences be
// compared.
struct Received {
  UINT msg;
  WPARAM wparam;
  bool operator==(const Received&) const = default;
};

// The resident's window, on the test's thread, which pumps while it waits: grants the update
// hold to this process, as the resident does for the process in its panel slot, and records the
// protocol messages.
class StandInResident {
 public:
  // Registers the class and creates the window under core's resident class and title, which is how
  // the hand-off finds it in these tests. this is stored in GWLP_USERDATA only after creation, so
  // messages sent during CreateWindowExW find no object and go to DefWindowProcW.
  StandInResident() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = core::RESIDENT_CLASS;
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, core::RESIDENT_CLASS, core::RESIDENT_TITLE, 0, 0, 0, 0, 0, nullptr, nullptr,
                              window_class.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  // Unregistering the class lets the next test register it again.
  ~StandInResident() {
    DestroyWindow(window_);
    UnregisterClassW(core::RESIDENT_CLASS, GetModuleHandleW(nullptr));
  }

  // Whether the hold is granted to this process.
  bool grants = true;

  // What arrived once `count` messages did (posts arrive through the test's pump).
  const std::vector<Received>& received(std::size_t count) {
    // Posted messages arrive only through the message pump. The wait gives up after 10 s and
    // returns whatever arrived, and received(0) returns at once.
    pump_until([&] { return received_.size() >= count; }, 10s);
    return received_;
  }

 private:
  // Only messages from WM_APP to WM_APP + 30 are recorded. The hold is granted (return 1) only for
  // the begin-hold message carrying this process's id while grants is true, because the panel side
  // of the test runs in the same process.
  static LRESULT CALLBACK procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<StandInResident*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || msg < WM_APP || msg > WM_APP + 30) return DefWindowProcW(window, msg, wparam, lparam);
    self->received_.push_back({msg, wparam});
    return msg == core::MSG_BEGIN_UPDATE_HOLD && wparam == GetCurrentProcessId() && self->grants ? 1 : 0;
  }

  HWND window_ = nullptr;
  std::vector<Received> received_;
};

// SetUp skips when no local host is available. It then serves a manifest and the installer for
// release 0.2.3, built from the test installer's bytes, their size and their SHA-256, and clears
// the request log. The model is held by a shared_ptr, while the host's attach callback keeps only
// a weak_ptr. A result that arrives after the model is reset is therefore dropped, which
// download_after checks.
class UpdateHandOff : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    host_ = LocalHost::get(&reason);
    if (!host_) GTEST_SKIP() << reason;
    const std::string installer = nesk::testing::read_bytes(NESK_FAKE_INSTALLER);
    release_ = update::testing::signed_release("0.2.3", installer.size(), update::testing::sha256_hex(installer));
    host_->serve(update::MANIFEST_PATH, update::release_json(release_));
    host_->serve(update::installer_path(release_.version), installer);
    host_->clear_requests();
    window_ = CreateWindowExW(0, L"STATIC", L"panel", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);

    WindowUpdateHost::Services services;
    services.background = &pool_;
    services.foreground = &ui_;
    services.window = window_;
    // closes_ counts window closes. A finished hand-off expects 1, and a panel or window that went
    // away expects 0.
    services.close = [this] { ++closes_; };
    services.redraw = [] {};
    services.endpoint = host_->endpoint();
    services.updates_folder = updates_;
    auto system = std::make_unique<WindowUpdateHost>(std::move(services));
    // The reference is taken before system is moved into the model, so attach can still be called
    // on it.
    WindowUpdateHost& attached = *system;
    updates_model_ = std::make_shared<PanelUpdates>(std::move(system), card_, offered_);
    attached.attach([weak = std::weak_ptr<PanelUpdates>(updates_model_)](const WindowUpdateHost::Apply& step) {
      if (const auto live = weak.lock()) step(*live);
    }, settings_);
  }
  void TearDown() override {
    // After a skip nothing was served, so there is nothing to remove.
    if (!host_) return;
    host_->remove(update::MANIFEST_PATH);
    host_->remove(update::installer_path(release_.version));
    if (window_ != nullptr) DestroyWindow(window_);
  }

  // Runs the UI thread's queue until the condition holds.
  template <class Done>
  bool drain_until(Done done) {
    // The comma operator runs the UI thread's pending tasks before each test of done, and the
    // whole wait has a 30 s limit.
    return pump_until([&] { return ui_.run_pending(), done(); }, 30s);
  }
  std::filesystem::path log_path() const { return updates_ / L"installer.log"; }
  void download_after(const std::function<void()>& go);

  const LocalHost* host_ = nullptr;
  update::Release release_;
  TempFolder folder_;
  // This depends on folder_ being declared, and therefore initialised, first.
  std::filesystem::path updates_ = folder_ / L"data\\updates";
  core::Settings settings_;
  ui::BackgroundPool pool_{2};
  ui::ForegroundExecutor ui_;
  HWND window_ = nullptr;
  int closes_ = 0;
  // The panel's update card, which the model writes.
  UpdateState card_;
  std::optional<update::Release> offered_;
  std::shared_ptr<PanelUpdates> updates_model_;
};

// The cache written here is fresh and names the running version, yet the manual check still
// requests the manifest.
TEST_F(UpdateHandOff, ChecksDownloadsTakesTheHoldAndStartsTheInstaller) {
  StandInResident resident;
  // A fresh cache of the running version: the manual check asks the host all the same.
  ASSERT_TRUE(update::write_cache(updates_ / L"stable.json", true,
                                  {update::unix_now(), update::testing::signed_release("0.2.2", 10, std::string(64, 'e'))}));
  PanelUpdates& updates = *updates_model_;
  updates.start_update_check(true);
  ASSERT_EQ(updates.update_state().stage, UpdateStage::Checking);
  // The check finishes on the UI queue, so pending tasks are drained until the state is no longer
  // busy.
  ASSERT_TRUE(drain_until([&] { return !updates.update_state().busy(); }));
  ASSERT_EQ(updates.update_state(), (UpdateState{UpdateStage::Checked, {}})) << updates.update_state().failure;
  ASSERT_EQ(updates.available_update(), release_);

  updates.on_update_action();
  ASSERT_EQ(updates.update_state().stage, UpdateStage::Downloading);
  // On success the state stays Downloading, which is still busy, so the close is the signal that
  // the hand-off ended.
  ASSERT_TRUE(drain_until([&] { return closes_ > 0 || !updates.update_state().busy(); }));
  EXPECT_EQ(closes_, 1) << updates.update_state().failure;
  EXPECT_EQ(updates.update_state().stage, UpdateStage::Downloading);
  EXPECT_EQ(host_->requests(),
            (std::vector<std::string>{"/nesk/latest.json", update::installer_path(release_.version)}));
  EXPECT_TRUE(update::verify_installer(release_, updates_ / L"pending-setup.exe"));

  // The resident must first receive the hold request with this process's id, then the quit with 0.
  const auto pid = static_cast<WPARAM>(GetCurrentProcessId());
  EXPECT_EQ(resident.received(2), (std::vector<Received>{{core::MSG_BEGIN_UPDATE_HOLD, pid}, {core::MSG_QUIT, 0}}));
  const std::string log = nesk::testing::read_when_written(log_path(), 20s);
  ASSERT_FALSE(log.empty()) << "no installer log";
  EXPECT_NE(log.find("\nargs=/S /UPDATE\n"), std::string::npos) << log;
  // This process acts as the resident here, so its id is the NESK_UPDATE_PID the installer must
  // receive.
  EXPECT_NE(log.find("\nNESK_UPDATE_PID=" + std::to_string(GetCurrentProcessId()) + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nNESK_UPDATE_DIR=" + core::utf8_lossy(core::executable_folder().native()) + "\n"), std::string::npos) << log;
}

TEST_F(UpdateHandOff, RefusedHoldStartsNothingAndTheNextAttemptReusesTheInstaller) {
  StandInResident resident;
  resident.grants = false;
  // The language in settings_ passed to attach selects the Russian failure text.
  settings_.language = core::Language::Ru;
  PanelUpdates& updates = *updates_model_;
  updates.start_update_check(false);
  ASSERT_TRUE(drain_until([&] { return !updates.update_state().busy(); }));
  updates.on_update_action();
  ASSERT_TRUE(drain_until([&] { return !updates.update_state().busy(); }));
  EXPECT_EQ(updates.update_state(), UpdateState::failed("Завершите текущий снимок и повторите"));
  EXPECT_EQ(updates.available_update(), release_);
  const auto pid = static_cast<WPARAM>(GetCurrentProcessId());
  EXPECT_EQ(resident.received(1), (std::vector<Received>{{core::MSG_BEGIN_UPDATE_HOLD, pid}}));

  // The installer kept from the first attempt still verifies, so the retry makes no request. It
  // asks for the hold again, then posts quit.
  resident.grants = true;
  host_->clear_requests();
  updates.on_update_action();
  ASSERT_TRUE(drain_until([&] { return closes_ > 0 || !updates.update_state().busy(); }));
  EXPECT_EQ(closes_, 1) << updates.update_state().failure;
  EXPECT_EQ(host_->requests(), std::vector<std::string>{}) << "the kept installer still verifies";
  EXPECT_EQ(resident.received(3), (std::vector<Received>{{core::MSG_BEGIN_UPDATE_HOLD, pid},
                                                         {core::MSG_BEGIN_UPDATE_HOLD, pid},
                                                         {core::MSG_QUIT, 0}}));
  EXPECT_TRUE(pump_until([&] { return std::filesystem::exists(log_path()); }, 20s));
}

// Checks, starts the download, lets `go` end the panel or its window, then runs the UI thread
// until the download's result came back: nothing may follow from it.
void UpdateHandOff::download_after(const std::function<void()>& go) {
  // A fresh resident window per call lets the checks below show that nothing reached it.
  StandInResident resident;
  // The weak pointer shows whether the model still exists when the download result arrives.
  std::weak_ptr<PanelUpdates> watched = updates_model_;
  updates_model_->start_update_check(false);
  ASSERT_TRUE(drain_until([&] { return !updates_model_->update_state().busy(); }));
  ASSERT_TRUE(updates_model_->available_update()) << updates_model_->update_state().failure;
  updates_model_->on_update_action();
  // go runs while the download is in flight.
  go();
  // The job's result is the first thing the UI thread runs once the installer is in place.
  ASSERT_TRUE(pump_until([&] { return std::filesystem::exists(updates_ / L"pending-setup.exe"); }, 30s));
  // run_pending returns more than 0 once the job's result ran on the UI thread.
  ASSERT_TRUE(pump_until([&] { return ui_.run_pending() > 0; }, 10s));
  EXPECT_EQ(closes_, 0);
  if (const auto live = watched.lock()) {
    EXPECT_EQ(live->update_state().stage, UpdateStage::Downloading);
  }
  // No hold, no quit and no installer start may follow from a result that arrives after the panel
  // or its window went away.
  EXPECT_EQ(resident.received(0), std::vector<Received>{});
  EXPECT_FALSE(std::filesystem::exists(log_path()));
}

TEST_F(UpdateHandOff, DownloadFinishingAfterThePanelWentTakesNoHold) {
  download_after([&] { updates_model_.reset(); });
}

TEST_F(UpdateHandOff, DownloadFinishingAfterTheWindowClosedTakesNoHold) {
  // std::exchange clears window_, so TearDown does not destroy the window a second time.
  download_after([&] { DestroyWindow(std::exchange(window_, nullptr)); });
}

}  // namespace
}  // namespace nesk::studio::panel
