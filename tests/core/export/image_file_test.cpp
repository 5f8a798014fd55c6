/*
 * Tests saving a picture into the folder named by the settings, and the lower-level
 * write_image_file. The fixture puts settings.folder two levels inside a fresh temporary folder
 * that does not exist yet, fixes the clock, and sends every save the data folder, where
 * load_recent later reads the list of saved paths. The tests cover how a file is named from the
 * time stamp, how a name taken in the same millisecond gets a suffix, when the previous path is
 * reused, and how a failure cleans up. One test also hands the PNG bytes it wrote to the clipboard
 * and checks them there.
 */
#include "core/export/image_file.h"

#include <gtest/gtest.h>

#include "core/atomic_write.h"
#include "core/export/clipboard.h"
#include "core/recent.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

namespace nesk::core {
namespace {

using testing::TempFolder;

class SaveToFolder : public ::testing::Test {
 protected:
  SaveToFolder() {
    settings.folder = pictures / L"nested\\shots";
    // The SYSTEMTIME fields are year, month, day of week, day, hour, minute, second and
    // milliseconds. The third field does not appear in the stamp that
    // NamesByTimeAndCreatesTheFolder checks.
    now = SYSTEMTIME{2026, 12, 6, 12, 18, 30, 5, 26};
  }

  // With no previous path (the default), the save picks a fresh name from the time stamp. With a
  // previous path, it may overwrite that file instead.
  Result<std::filesystem::path> save(const std::optional<std::filesystem::path>& previous = std::nullopt) {
    return save_to_folder(previous, settings, picture, now, data.path());
  }

  // Builds the full path a save is expected to return for a bare file name.
  std::filesystem::path named(const std::wstring& name) const { return settings.folder / name; }

  TempFolder pictures;
  // Separate from the pictures folder, so the recent list never shows up in the folder_entries
  // counts.
  TempFolder data;
  Settings settings;
  SYSTEMTIME now;
  Bitmap picture = testing::smooth_picture(5, 4);
};

TEST_F(SaveToFolder, HandsOverThePngBytesItWroteAndTheClipboardTakesThem) {
  // Starts non-empty so the check below proves the save replaced the contents, not just appended
  // to them.
  std::vector<std::uint8_t> png{9, 9};
  const auto saved = save_to_folder(std::nullopt, settings, picture, now, data.path(), &png);
  ASSERT_TRUE(saved) << saved.error().message;
  const std::string file = testing::read_bytes(saved.value());
  EXPECT_EQ(std::string(png.begin(), png.end()), file);

  // The bytes read back from the clipboard format registered as "PNG" must equal the file on disk.
  // This shows both paths share one encoding.
  ASSERT_TRUE(copy_to_clipboard(nullptr, picture, png));
  std::string pasted;
  ASSERT_TRUE(OpenClipboard(nullptr));
  if (HANDLE data_handle = GetClipboardData(RegisterClipboardFormatW(L"PNG"))) {
    const auto* bytes = static_cast<const char*>(GlobalLock(data_handle));
    // Copies exactly png.size() bytes from the locked global block.
    pasted.assign(bytes, bytes + png.size());
    GlobalUnlock(data_handle);
  }
  CloseClipboard();
  EXPECT_EQ(pasted, file);

  settings.format = ImageFormat::Jpeg;
  // The same vector is passed again for a JPEG save, and the save must empty it, so stale PNG
  // bytes from an earlier call cannot reach the clipboard.
  ASSERT_TRUE(save_to_folder(std::nullopt, settings, picture, now, data.path(), &png));
  EXPECT_TRUE(png.empty()) << "a JPEG leaves no PNG bytes";
}

TEST_F(SaveToFolder, NamesByTimeAndCreatesTheFolder) {
  // Milliseconds are padded to three digits, so a wMilliseconds of 26 appears as ".026".
  EXPECT_EQ(file_time_stamp(now), "2026-12-12_18-30-05.026");
  const auto first = save();
  ASSERT_TRUE(first) << first.error().message;
  // The name is a fixed prefix, an underscore, the stamp and the extension of the format. The
  // nested folder is created on the way.
  EXPECT_EQ(first.value(), named(L"tavrin.nesk_2026-12-12_18-30-05.026.png"));
  // The PNG signature begins with 0x89 followed by "PNG".
  EXPECT_TRUE(testing::read_bytes(first.value()).starts_with("\x89PNG"));
  EXPECT_EQ(load_recent(data.path()), std::vector<std::filesystem::path>{first.value()});

  // Another save in the same millisecond (another editor) takes the next suffix.
  const auto second = save();
  ASSERT_TRUE(second);
  // The suffix "-1" goes between the stamp and the extension, so the extension still names the
  // format.
  EXPECT_EQ(second.value(), named(L"tavrin.nesk_2026-12-12_18-30-05.026-1.png"));
  // Exactly two entries means any temporary file used while writing was renamed or removed.
  EXPECT_EQ(testing::folder_entries(settings.folder).size(), 2u) << "no temporary file left";
}

TEST_F(SaveToFolder, RepeatedSaveOverwritesThePreviousFile) {
  const auto first = save();
  ASSERT_TRUE(first);
  picture = testing::smooth_picture(9, 9);
  // The new second would give a different stamp. Getting the same path back shows a reused
  // previous file keeps its name and is not renamed.
  now.wSecond = 59;
  const auto again = save(first.value());
  ASSERT_TRUE(again);
  EXPECT_EQ(again.value(), first.value());
  EXPECT_EQ(testing::folder_entries(settings.folder).size(), 1u);
  // Overwriting adds no second copy of the path to the recent list.
  EXPECT_EQ(load_recent(data.path()), std::vector<std::filesystem::path>{first.value()});
}

TEST_F(SaveToFolder, FormatChangeMakesNewFiles) {
  const auto png = save();
  settings.format = ImageFormat::Jpeg;
  // Each save bumps the milliseconds, so its fresh name differs from the earlier file. The format
  // switch alone forces the fresh name, because the previous extension no longer matches.
  now.wMilliseconds = 27;
  const auto jpg = save(png.value());
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg.value(), named(L"tavrin.nesk_2026-12-12_18-30-05.027.jpg"));
  // A JPEG file begins with the start-of-image marker 0xFF 0xD8.
  EXPECT_TRUE(testing::read_bytes(jpg.value()).starts_with("\xFF\xD8"));
  settings.format = ImageFormat::Png;
  now.wMilliseconds = 28;
  const auto png_again = save(jpg.value());
  ASSERT_TRUE(png_again);
  EXPECT_EQ(png_again.value(), named(L"tavrin.nesk_2026-12-12_18-30-05.028.png"));
}

TEST_F(SaveToFolder, PreviousPathReusedOnlyWhenItStillFits) {
  const auto first = save();
  ASSERT_TRUE(first);
  const struct {
    const char* why;
    std::filesystem::path previous;
  } cases[] = {
      {"upper-case extension", named(L"shot.PNG")},
      {"other folder", pictures / L"shot.png"},
      {"deleted file", named(L"gone.png")},
  };
  // Both non-fitting files are made to exist, so only the upper-case extension or the other folder
  // can be why they are rejected.
  testing::write_bytes(named(L"shot.PNG"), "x");
  testing::write_bytes(pictures / L"shot.png", "x");
  for (const auto& c : cases) {
    // A distinct stamp for each case keeps its fresh name from colliding with files from earlier
    // iterations.
    ++now.wMilliseconds;
    const auto saved = save(c.previous);
    ASSERT_TRUE(saved) << c.why;
    EXPECT_NE(saved.value(), c.previous) << c.why;
    EXPECT_EQ(saved.value().parent_path(), settings.folder) << c.why;
  }
  // A folder standing where the previous file was.
  std::filesystem::create_directories(named(L"folder.png"));
  ++now.wMilliseconds;
  const auto saved = save(named(L"folder.png"));
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_NE(saved.value(), named(L"folder.png"));
}

TEST_F(SaveToFolder, PreviousPathWithOtherSeparatorsIsReused) {
  const auto first = save();
  ASSERT_TRUE(first);
  std::wstring slashed = first.value().native();
  // Turns every backslash into a forward slash. Because the folder still holds one file, the save
  // must compare paths in a way that treats both separators alike.
  for (auto& c : slashed) c = c == L'\\' ? L'/' : c;
  const auto again = save(std::filesystem::path(slashed));
  ASSERT_TRUE(again);
  EXPECT_EQ(testing::folder_entries(settings.folder).size(), 1u);
}

TEST_F(SaveToFolder, UnwritableFolderFailsAtOnce) {
  // A file where a folder of the save path should be: not a taken name.
  testing::write_bytes(pictures / L"nested", "a file");
  // The counter goes up for each temporary name tried. An unchanged value shows the failure came
  // before any name was picked, not after trying names.
  const std::uint64_t before = temp_file_counter().load();
  const auto saved = save();
  ASSERT_FALSE(saved);
  // The error message carries the operating system's code in the form "(os error N)".
  EXPECT_NE(saved.error().message.find("(os error"), std::string::npos) << saved.error().message;
  EXPECT_EQ(temp_file_counter().load(), before) << "no name was tried";
}

TEST(WriteImageFile, WithoutReplaceAnExistingTargetIsAlreadyExists) {
  TempFolder folder;
  testing::write_bytes(folder / L"a.png", "old");
  Settings settings;
  const Status written = write_image_file(folder / L"a.png", false, testing::smooth_picture(2, 2), settings);
  ASSERT_FALSE(written);
  const std::string& message = written.error().message;
  // Codes 80 and 183 are the Win32 "file exists" and "already exists" errors. Either one is
  // accepted.
  EXPECT_TRUE(message.ends_with("(os error 80)") || message.ends_with("(os error 183)")) << message;
  EXPECT_EQ(testing::read_bytes(folder / L"a.png"), "old");
  // Only the original file remains, so no temporary file is left behind.
  EXPECT_EQ(testing::folder_entries(folder.path()), std::vector<std::wstring>{L"a.png"});
}

TEST(WriteImageFile, EncoderFailureRemovesTheTemporaryFile) {
  TempFolder folder;
  Settings settings;
  // An empty bitmap makes encoding fail after the temporary file is created. The folder must end
  // up empty.
  ASSERT_FALSE(write_image_file(folder / L"a.png", true, Bitmap{}, settings));
  EXPECT_TRUE(testing::folder_entries(folder.path()).empty());
}

}  // namespace
}  // namespace nesk::core
