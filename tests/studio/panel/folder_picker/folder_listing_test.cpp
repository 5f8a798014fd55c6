/*
 * Tests list_subfolders, which reads one folder through injected find-file calls and returns the
 * full paths of its subfolders. It drops "." and "..", files, and symlink or junction reparse
 * points, and keeps other directories, hidden ones included, in case-insensitive name order.
 * ScriptedFind plays back a list of Steps as the answers to FindFirstFileExW and FindNextFileW. It
 * records the search pattern it was given, counts the close calls and reports the last error. The
 * last test reads a real temporary folder with the default calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "studio/panel/folder_picker/folder_listing.h"
#include "support/temp_folder.h"

namespace nesk::studio::panel {
namespace {

// Short aliases so the step tables stay on one line each.
constexpr DWORD kDirectory = FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;

// One step of a scripted enumeration: an entry, or a step that fails with `error`.
struct Step {
  std::wstring name;
  DWORD attributes = 0;
  // Copied into dwReserved0, which holds the reparse tag when the entry carries
  // FILE_ATTRIBUTE_REPARSE_POINT.
  DWORD tag = 0;
  // Nonzero makes the step fail with this code instead of producing an entry.
  DWORD error = 0;
};

// The find-file calls over a script: the first step answers FindFirstFileExW, the rest
// FindNextFileW, then "no more files".
struct ScriptedFind {
  std::vector<Step> steps;
  // Nonzero makes the opening call fail before any step is used.
  DWORD open_error = 0;
  // The pattern last passed to the opening call; it stays empty if the folder was never opened.
  std::wstring pattern;
  std::size_t at = 0;
  // The value the last-error call returns; each failing call sets it.
  DWORD error = 0;
  int closed = 0;

  // Takes one step. Past the end it reports ERROR_NO_MORE_FILES. A failing step still advances
  // `at`, so the next call moves on to the following step. The name is copied into zeroed data and
  // cut at MAX_PATH - 1 characters, so a terminator always remains.
  bool fill(WIN32_FIND_DATAW& data) {
    if (at >= steps.size()) {
      error = ERROR_NO_MORE_FILES;
      return false;
    }
    const Step& s = steps[at++];
    if (s.error != 0) {
      error = s.error;
      return false;
    }
    data = {};
    wcsncpy(data.cFileName, s.name.c_str(), MAX_PATH - 1);
    data.dwFileAttributes = s.attributes;
    data.dwReserved0 = s.tag;
    return true;
  }

  // The four lambdas answer opening, next, close and last error, in that order. The other lambdas
  // ignore the handle, so the open call only needs one that is not INVALID_HANDLE_VALUE. An empty
  // script makes even the open call fail with ERROR_NO_MORE_FILES.
  FindFileCalls calls() {
    return {
        [this](const std::wstring& p, WIN32_FIND_DATAW& data) {
          pattern = p;
          if (open_error != 0) {
            error = open_error;
            return INVALID_HANDLE_VALUE;
          }
          return fill(data) ? reinterpret_cast<HANDLE>(0x1234) : INVALID_HANDLE_VALUE;
        },
        [this](HANDLE, WIN32_FIND_DATAW& data) { return fill(data); },
        [this](HANDLE) { ++closed; },
        [this] { return error; },
    };
  }
};

// A failed listing flattens to an empty vector, so a comparison against a non-empty expectation
// also catches a failure.
std::vector<std::wstring> listed(const Listing& listing) {
  std::vector<std::wstring> out;
  if (listing) {
    for (const auto& p : listing.value()) out.push_back(p.native());
  }
  return out;
}

// Symlink and junction are name surrogates and are dropped; the dedup tag and the hidden system
// folder stay. The access-denied step is skipped without ending the listing. The expected order is
// case-insensitive: dedup, hidden, Later, plain.
TEST(ListSubfolders, KeepsFoldersThatAreNotLinks) {
  ScriptedFind find;
  find.steps = {
      {L".", kDirectory},
      {L"..", kDirectory},
      {L"plain", kDirectory},
      {L"notes.txt", FILE_ATTRIBUTE_ARCHIVE},
      {L"symlink", kDirectory | kReparse, IO_REPARSE_TAG_SYMLINK},
      {L"junction", kDirectory | kReparse, IO_REPARSE_TAG_MOUNT_POINT},
      // A reparse point that is not a name surrogate (a deduplicated folder, say) is a folder.
      {L"dedup", kDirectory | kReparse, IO_REPARSE_TAG_DEDUP},
      {L"hidden", kDirectory | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
      {L"", 0, 0, ERROR_ACCESS_DENIED},  // a failed step is skipped, the rest still come
      {L"Later", kDirectory},
  };
  const Listing listing = list_subfolders(L"C:\\Shots", find.calls());
  ASSERT_TRUE(listing);
  EXPECT_EQ(listed(listing), (std::vector<std::wstring>{L"C:\\Shots\\dedup", L"C:\\Shots\\hidden", L"C:\\Shots\\Later",
                                                        L"C:\\Shots\\plain"}));
  EXPECT_EQ(find.pattern, L"C:\\Shots\\*");
  EXPECT_EQ(find.closed, 1);
}

// Having nothing left after filtering is a successful, empty listing, not an error. At a drive
// root the pattern gets no doubled separator: "D:\\*".
TEST(ListSubfolders, OnlyLinksGiveNoRows) {
  ScriptedFind find;
  find.steps = {{L"junction", kDirectory | kReparse, IO_REPARSE_TAG_MOUNT_POINT},
                {L"symlink", kDirectory | kReparse, IO_REPARSE_TAG_SYMLINK}};
  const Listing listing = list_subfolders(L"D:\\", find.calls());
  ASSERT_TRUE(listing);
  EXPECT_TRUE(listing.value().empty());
  EXPECT_EQ(find.pattern, L"D:\\*");
}

// A trailing separator on the folder is not doubled, either in the pattern or in the joined paths.
TEST(ListSubfolders, JoinsWithOneSeparator) {
  ScriptedFind find;
  find.steps = {{L"System32", kDirectory}};
  EXPECT_EQ(listed(list_subfolders(L"C:\\Windows\\", find.calls())), std::vector<std::wstring>{L"C:\\Windows\\System32"});
  EXPECT_EQ(find.pattern, L"C:\\Windows\\*");
}

// An open failure becomes the listing's error with the os_error message. Close is not called,
// because no handle was returned.
TEST(ListSubfolders, AFolderThatCannotBeOpenedGivesItsError) {
  ScriptedFind find;
  find.open_error = ERROR_ACCESS_DENIED;
  const Listing denied = list_subfolders(L"C:\\Secret", find.calls());
  ASSERT_FALSE(denied);
  EXPECT_EQ(denied.error().message, core::os_error(ERROR_ACCESS_DENIED).message);
  EXPECT_EQ(find.closed, 0);

  // An empty path is never read.
  ScriptedFind untouched;
  // An empty path fails with an "(os error 3)" message before the opening call; the empty pattern
  // shows the open call never ran.
  const Listing empty = list_subfolders(L"", untouched.calls());
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.error().message.find("(os error 3)"), std::string::npos);
  EXPECT_TRUE(untouched.pattern.empty());
}

TEST(ListSubfolders, ABrokenEnumerationEnds) {
  ScriptedFind find;
  find.steps = {{L"first", kDirectory}};
  // A thousand failing steps follow the first entry. The listing still succeeds with that entry
  // and closes the handle once.
  for (int i = 0; i < 1000; ++i) find.steps.push_back({L"", 0, 0, ERROR_INVALID_HANDLE});
  const Listing listing = list_subfolders(L"C:\\Flaky", find.calls());
  EXPECT_EQ(listed(listing), std::vector<std::wstring>{L"C:\\Flaky\\first"});
  EXPECT_EQ(find.closed, 1);
}

// With the default calls, the hidden folder is kept, the file is dropped, and the Cyrillic name
// sorts after the Latin ones. A missing path and a file path both fail.
TEST(ListSubfolders, ReadsARealFolder) {
  testing::TempFolder temp;
  for (const wchar_t* name : {L"beta", L"Alpha", L"\u0436\u0443\u043a", L"gamma"}) {
    ASSERT_TRUE(CreateDirectoryW((temp / name).c_str(), nullptr));
  }
  testing::write_bytes(temp / L"file.txt", "not a folder");
  SetFileAttributesW((temp / L"gamma").c_str(), FILE_ATTRIBUTE_HIDDEN);

  const Listing listing = list_subfolders(temp.path());
  ASSERT_TRUE(listing) << listing.error().message;
  EXPECT_EQ(listed(listing), (std::vector<std::wstring>{(temp / L"Alpha").native(), (temp / L"beta").native(),
                                                        (temp / L"gamma").native(), (temp / L"\u0436\u0443\u043a").native()}));

  const Listing missing = list_subfolders(temp / L"missing");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("(os error"), std::string::npos);
  EXPECT_FALSE(list_subfolders(temp / L"file.txt"));
}

}  // namespace
}  // namespace nesk::studio::panel
