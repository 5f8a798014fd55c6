/*
 * Tests how the folder picker applies folder listings that come back from background reads in an
 * order the test chooses. GatedFolders holds each read on a pool thread until the test releases
 * its folder. The fixture wires the host's jobs to that gate, to a foreground executor the test
 * pumps by hand, and to a panel hook that counts every returned listing. The tests open or
 * navigate the picker, release folders in a chosen order, pump the UI until a given count has come
 * back, and then check which listing the picker shows.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "recording_picker_host.h"
#include "ui/view/background_pool.h"
#include "ui/view/foreground_executor.h"

namespace nesk::studio::panel {
namespace {

using Paths = std::vector<std::filesystem::path>;

// Folder reads that finish only when the test lets each one go, so that the order in which
// listings come back is the test's.
class GatedFolders {
 public:
  // Takes no lock, so every listing has to be set before a read could look it up; each test sets
  // them before opening the picker.
  void set(const std::wstring& folder, Listing listing) { listings_.emplace(folder, std::move(listing)); }
  void release(const std::wstring& folder) {
    std::lock_guard lock(mutex_);
    released_.insert(folder);
    changed_.notify_all();
  }
  // Blocks on its pool thread until the folder is released, keyed by the path's native string, so
  // "C:\\A" and "C:\\A\\" are different keys. at() throws for a folder that was never set.
  Listing read(const std::filesystem::path& folder) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return released_.contains(folder.native()); });
    return listings_.at(folder.native());
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::wstring> released_;
  std::map<std::wstring, Listing> listings_;
};

// A UI thread stand-in whose test counts the listings that came back to the panel.
class ListingTaskTest : public ::testing::Test {
 protected:
  ListingTaskTest() {
    host_->folders = {L"C:\\", L"D:\\"};
    PickerJobs& jobs = host_->edit_jobs();
    jobs.pool = &pool_;
    jobs.ui = &ui_;
    // Every read goes through the gate, so no listing returns before the test releases it.
    jobs.list = [this](const std::filesystem::path& folder) { return folders_.read(folder); };
    // Counts each listing that comes back, including the ones it drops. The host is held weakly so
    // a pending read does not keep the panel alive. It returns false without running the body once
    // the host is gone or the window is marked closed.
    jobs.panel = [this, weak = std::weak_ptr<RecordingPickerHost>(host_)](const std::function<void(PickerHost&)>& body) {
      ++returned_;
      const auto host = weak.lock();
      if (!host || window_closed_) return false;
      body(*host);
      return true;
    };
  }

  // Opens the picker with the setting at `folder`.
  void open_at(const wchar_t* folder) {
    host_->settings().folder = folder;
    open_folder_picker(*host_);
  }

  // Runs the UI thread's work until `count` listings have come back.
  void run_until_returned(int count) {
    // Each pass waits for at least one post from the executor and then runs everything queued. The
    // loop ends only once the panel hook has counted `count` returns, so a post that carries no
    // listing just leads to another wait.
    while (returned_ < count) {
      std::unique_lock lock(mutex_);
      ASSERT_TRUE(woken_.wait_for(lock, std::chrono::seconds(10), [&] { return posts_ > 0; })) << "no listing came back";
      posts_ = 0;
      // Unlocked before running the queued work, so the wake callback, which takes the same mutex,
      // is not blocked while that work runs.
      lock.unlock();
      ui_.run_pending();
    }
  }

  std::mutex mutex_;
  std::condition_variable woken_;
  int posts_ = 0;
  // The wake callback only flags that work is waiting; the queued work itself runs in run_pending
  // on the test thread.
  ui::ForegroundExecutor ui_{[this] {
    std::lock_guard lock(mutex_);
    ++posts_;
    woken_.notify_all();
  }};
  GatedFolders folders_;
  int returned_ = 0;
  bool window_closed_ = false;
  // Shared so that the panel hook can hold it weakly and the last test can drop it while a read is
  // still running.
  std::shared_ptr<RecordingPickerHost> host_ = std::make_shared<RecordingPickerHost>();
  // Three threads, because up to three reads are gated at once in the second test, and a released
  // read must not wait behind ones still held. Declared last, so it is destroyed first, before the
  // gate and counters its jobs use.
  ui::BackgroundPool pool_{3};
};

TEST_F(ListingTaskTest, OnlyTheLatestNavigationIsApplied) {
  folders_.set(L"C:\\", Paths{L"C:\\Users"});
  folders_.set(L"C:\\A", Paths{L"C:\\A\\late"});
  folders_.set(L"C:\\B", Paths{L"C:\\B\\wanted"});
  open_at(L"C:\\");
  folders_.release(L"C:\\");
  run_until_returned(1);
  ASSERT_EQ(host_->folder_picker()->entries, Paths{L"C:\\Users"});

  // Two navigations in a row: the A read stays held while B is released, so the newer listing
  // arrives first.
  navigate_folder(*host_, L"C:\\A");
  navigate_folder(*host_, L"C:\\B");
  folders_.release(L"C:\\B");
  run_until_returned(2);
  EXPECT_EQ(host_->folder_picker()->entries, Paths{L"C:\\B\\wanted"});
  EXPECT_FALSE(host_->folder_picker()->loading);

  // The stale A listing now comes back as the third return. Path, entries and field text must all
  // stay on B.
  folders_.release(L"C:\\A");
  run_until_returned(3);
  EXPECT_EQ(host_->folder_picker()->path.native(), L"C:\\B");
  EXPECT_EQ(host_->folder_picker()->entries, Paths{L"C:\\B\\wanted"});
  EXPECT_EQ(host_->field_text(), "C:\\B");
}

TEST_F(ListingTaskTest, AnEarlierNavigationEndingFirstLeavesTheLoadingState) {
  folders_.set(L"C:\\", Paths{});
  folders_.set(L"C:\\A", Paths{L"C:\\A\\early"});
  folders_.set(L"C:\\B", Paths{L"C:\\B\\wanted"});
  open_at(L"C:\\");
  // Both navigations are made before any read ends, so three requests are pending and only B's
  // listing counts.
  navigate_folder(*host_, L"C:\\A");
  navigate_folder(*host_, L"C:\\B");
  folders_.release(L"C:\\");
  folders_.release(L"C:\\A");
  run_until_returned(2);
  EXPECT_TRUE(host_->folder_picker()->loading);
  EXPECT_TRUE(host_->folder_picker()->entries.empty());
  folders_.release(L"C:\\B");
  run_until_returned(3);
  EXPECT_FALSE(host_->folder_picker()->loading);
  EXPECT_EQ(host_->folder_picker()->entries, Paths{L"C:\\B\\wanted"});
}

TEST_F(ListingTaskTest, AReopenedPickerNeverShowsTheOldPickersListing) {
  folders_.set(L"C:\\", Paths{L"C:\\old"});
  folders_.set(L"D:\\", Paths{L"D:\\new"});
  open_at(L"C:\\");
  open_at(L"D:\\");  // request 1 again, on a new field
  folders_.release(L"C:\\");
  run_until_returned(1);
  // The old listing returned (one return counted) but the new picker stays empty and loading.
  EXPECT_TRUE(host_->folder_picker()->entries.empty());
  EXPECT_TRUE(host_->folder_picker()->loading);
  folders_.release(L"D:\\");
  run_until_returned(2);
  EXPECT_EQ(host_->folder_picker()->entries, Paths{L"D:\\new"});
}

TEST_F(ListingTaskTest, AListingForAClosedWindowOrAGonePanelIsDropped) {
  folders_.set(L"C:\\", Paths{L"C:\\Users"});
  folders_.set(L"D:\\", Paths{L"D:\\Users"});
  open_at(L"C:\\");
  // A closed window makes the panel hook refuse, so the listing is counted and its body never
  // runs.
  window_closed_ = true;
  folders_.release(L"C:\\");
  run_until_returned(1);
  EXPECT_TRUE(host_->folder_picker()->entries.empty());

  window_closed_ = false;
  navigate_folder(*host_, L"D:\\");
  // Read before the host is released, since the counter goes away with it; it shows the navigation
  // redrew the panel.
  const int redraws = host_->redraws;
  std::weak_ptr<RecordingPickerHost> gone = host_;
  host_.reset();  // the panel goes while the read runs; the read still ends
  folders_.release(L"D:\\");
  run_until_returned(2);
  // Only the hook's weak reference remained, so the host really went away while its read was still
  // running.
  EXPECT_TRUE(gone.expired());
  EXPECT_GT(redraws, 0);
}

}  // namespace
}  // namespace nesk::studio::panel
