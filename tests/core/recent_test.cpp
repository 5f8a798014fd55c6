/*
 * Tests the recent-pictures list, which is stored as a JSON array of path strings in recent.json
 * under a data folder. load_recent reads that file, add_recent puts a path at the front and
 * rewrites it, and same_path decides when two spellings name one file. Each Recent test gets its
 * own fixture with two TempFolder members, one for the list and one for picture files. A test
 * builds its list either through add_recent or by writing the JSON by hand with write_list. The
 * last test covers the single-string capture-mode file instead.
 */
#include "core/recent.h"

#include <gtest/gtest.h>

#include "core/capture_mode.h"
#include "support/temp_folder.h"

namespace nesk::core {
namespace {

using testing::TempFolder;
using Paths = std::vector<std::filesystem::path>;

// A new fixture is built for each test, so the data and pictures folders belong to that test
// alone.
class Recent : public ::testing::Test {
 protected:
  // An existing picture file in the pictures folder.
  std::filesystem::path picture(const std::wstring& name) {
    // The file holds three bytes, not a real image; the list only checks that the file exists,
    // which is why deleting one makes its entry drop out.
    const auto path = pictures / name;
    testing::write_bytes(path, "png");
    return path;
  }
  // Writes the list directly, not through add_recent, so a test can put more entries on disk than
  // add_recent keeps, in an order it chooses.
  void write_list(const Paths& paths) {
    std::string text = "[";
    for (const auto& path : paths) {
      // The text only grows past 1 character once the first element is in, so the comma goes
      // before every element except the first.
      if (text.size() > 1) text += ",";
      text += "\"" + path.string() + "\"";
    }
    // Doubles each backslash so a path like C:\a becomes the JSON string C:\\a; stepping by 2
    // skips both the inserted and the original backslash, so none is doubled twice.
    for (size_t i = 0; (i = text.find('\\', i)) != std::string::npos; i += 2) text.insert(i, 1, '\\');
    testing::write_bytes(data / L"recent.json", text + "]");
  }

  TempFolder data;
  TempFolder pictures;
};

// A missing file reads as an empty list, and the first add writes a one-element array with no
// spaces or trailing newline.
TEST_F(Recent, NoFileGivesEmptyListAndFirstAddWritesOneElement) {
  EXPECT_TRUE(load_recent(data.path()).empty());
  const auto shot = picture(L"a.png");
  ASSERT_TRUE(add_recent(shot, data.path()));
  std::string expected = "[\"" + shot.string() + "\"]";
  // The same backslash doubling as write_list, because the file holds the path as a JSON string.
  for (size_t i = 0; (i = expected.find('\\', i)) != std::string::npos; i += 2) expected.insert(i, 1, '\\');
  EXPECT_EQ(testing::read_bytes(data / L"recent.json"), expected);
  EXPECT_EQ(load_recent(data.path()), Paths{shot});
}

// With twelve entries on disk only the first ten load; after one add the list is fresh plus the
// first nine (1 + 9 = 10), so shot9 to shot11 are gone.
TEST_F(Recent, KeepsTheNewestTen) {
  Paths twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back(picture(L"shot" + std::to_wstring(i) + L".png"));
  write_list(twelve);
  EXPECT_EQ(load_recent(data.path()), Paths(twelve.begin(), twelve.begin() + 10));

  const auto fresh = picture(L"fresh.png");
  ASSERT_TRUE(add_recent(fresh, data.path()));
  Paths expected{fresh};
  expected.insert(expected.end(), twelve.begin(), twelve.begin() + 9);
  EXPECT_EQ(load_recent(data.path()), expected);
}

// A missing picture is skipped on load, and the next add rewrites the file without it, so the drop
// lasts.
TEST_F(Recent, DeletedEntriesDropOut) {
  const Paths shots{picture(L"1.png"), picture(L"2.png"), picture(L"3.png")};
  write_list(shots);
  std::filesystem::remove(shots[1]);
  EXPECT_EQ(load_recent(data.path()), (Paths{shots[0], shots[2]}));
  const auto fresh = picture(L"4.png");
  ASSERT_TRUE(add_recent(fresh, data.path()));
  EXPECT_EQ(testing::read_bytes(data / L"recent.json").find("2.png"), std::string::npos);
}

// Before the third add the list is b, a; re-adding a with forward slashes must count as the same
// entry, so the size stays 2 and a returns to the front.
TEST_F(Recent, SamePathMovesToTheFront) {
  const auto a = picture(L"a.png");
  const auto b = picture(L"b.png");
  ASSERT_TRUE(add_recent(a, data.path()));
  ASSERT_TRUE(add_recent(b, data.path()));
  std::wstring other_spelling = a.native();
  // Turns every backslash into a forward slash, keeping all other characters.
  for (auto& c : other_spelling) c = c == L'\\' ? L'/' : c;
  ASSERT_TRUE(add_recent(other_spelling, data.path()));
  EXPECT_EQ(load_recent(data.path()).size(), 2u);
  EXPECT_TRUE(same_path(load_recent(data.path()).front(), a));
}

// Each text is wrong in one way: an object root, a number element, trailing text, a bare string,
// the unknown escape \q, a leading byte-order mark, or a NUL after the array. A bad file yields an
// empty list rather than the valid part.
TEST_F(Recent, DamagedFilesGiveEmptyList) {
  const auto shot = picture(L"a.png");
  std::string path = shot.string();
  for (size_t i = 0; (i = path.find('\\', i)) != std::string::npos; i += 2) path.insert(i, 1, '\\');
  for (const std::string& text : std::vector<std::string>{"{\"a\": 1}", "[\"" + path + "\", 3]", "[\"" + path + "\"] x", "\"" + path + "\"",
                                 "[\"\\q\"]", "\xEF\xBB\xBF[\"" + path + "\"]",
                                 "[\"" + path + std::string("\"]\0 x", 5)}) {
    testing::write_bytes(data / L"recent.json", text);
    EXPECT_TRUE(load_recent(data.path()).empty()) << text;
  }
  // Trailing CR, LF, tab and space are accepted, so only non-whitespace after the array damages
  // the file.
  testing::write_bytes(data / L"recent.json", "[\"" + path + "\"]\r\n\t ");
  EXPECT_EQ(load_recent(data.path()).size(), 1u);
}

// The text before the NUL names a folder that exists, so an empty result shows the entry is
// rejected for holding the NUL, not cut short and accepted.
TEST_F(Recent, PathHoldingNulIsDropped) {
  const auto shot = picture(L"a.png");
  // Up to the NUL this names an existing folder.
  std::string folder = (shot.parent_path() / "").string();
  for (size_t i = 0; (i = folder.find('\\', i)) != std::string::npos; i += 2) folder.insert(i, 1, '\\');
  testing::write_bytes(data / L"recent.json", "[\"" + folder + "\\u0000a.png\"]");
  EXPECT_TRUE(load_recent(data.path()).empty());
}

// Separator direction, drive-letter case, doubled separators, "." and a trailing separator are
// ignored; folder-name case, "..", another drive, a drive-relative path and another share all make
// paths differ.
TEST(SamePath, ComparesByComponents) {
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  } cases[] = {
      {L"C:\\Shots\\a.png", L"C:/Shots/a.png", true},
      {L"C:\\Shots\\a.png", L"c:\\Shots\\a.png", true},
      {L"C:\\Shots\\a.png", L"C:\\shots\\a.png", false},
      {L"C:\\Shots\\\\a.png", L"C:\\Shots\\a.png", true},
      {L"C:\\Shots\\.\\a.png", L"C:\\Shots\\a.png", true},
      {L"C:\\Shots\\", L"C:\\Shots", true},
      {L"C:\\Shots\\..\\a.png", L"C:\\a.png", false},
      {L"C:\\a.png", L"D:\\a.png", false},
      {L"C:\\a.png", L"C:a.png", false},
      {L"\\\\srv\\share\\a.png", L"//srv/share/a.png", true},
      {L"\\\\srv\\share\\a.png", L"\\\\srv\\other\\a.png", false},
  };
  // On failure the message shows the first path of the case.
  for (const auto& c : cases) EXPECT_EQ(same_path(c.a, c.b), c.same) << std::filesystem::path(c.a).string();
}

// Saving writes the lowercase quoted name; reading accepts only that name plus trailing whitespace
// and gives Region for everything else, including a missing or empty file.
TEST(CaptureMode, RoundTripAndForgivingReader) {
  TempFolder data;
  EXPECT_EQ(load_capture_mode(data.path()), CaptureMode::Region);
  ASSERT_TRUE(save_capture_mode(CaptureMode::Window, data.path()));
  EXPECT_EQ(testing::read_bytes(data / L"capture-mode.json"), "\"window\"");
  EXPECT_EQ(load_capture_mode(data.path()), CaptureMode::Window);
  ASSERT_TRUE(save_capture_mode(CaptureMode::Screen, data.path()));
  EXPECT_EQ(load_capture_mode(data.path()), CaptureMode::Screen);

  const struct {
    const char* text;
    CaptureMode mode;
  } cases[] = {{"\"window\"\n", CaptureMode::Window}, {"\"Window\"", CaptureMode::Region},
               {"\"window\"\nmore", CaptureMode::Region}, {"1", CaptureMode::Region},
               {"\"region\"", CaptureMode::Region}, {"\"screen\" \r\n", CaptureMode::Screen}, {"", CaptureMode::Region}};
  for (const auto& c : cases) {
    testing::write_bytes(data / L"capture-mode.json", c.text);
    EXPECT_EQ(load_capture_mode(data.path()), c.mode) << c.text;
  }
  // Length 10 keeps the NUL and the x, which must make the file unreadable.
  testing::write_bytes(data / L"capture-mode.json", std::string("\"window\"\0x", 10));
  EXPECT_EQ(load_capture_mode(data.path()), CaptureMode::Region);
}

}  // namespace
}  // namespace nesk::core
