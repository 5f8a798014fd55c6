/*
 * Tests reading and writing settings.json. load_settings turns the file into a Settings record,
 * save_settings and format_settings write a record back, and effective_glass_blur resolves the
 * optional glass_blur. SettingsRead writes each ReadCase's text to a fresh folder, loads it, and
 * compares the result with default_settings changed by the case's expect function. Some cases load
 * with values capped, cleared or derived, while others damage the whole file so every key falls
 * back to its default. Writing is checked byte for byte, by round trip, and by a failed save
 * leaving the old file untouched.
 */
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/temp_folder.h"

namespace nesk::core {
namespace {

using testing::TempFolder;

// A fixed folder keeps the exact-output test below independent of the default's folder value.
Settings defaults_with_folder() {
  Settings settings = default_settings();
  settings.folder = L"C:\\Users\\me\\Pictures\\tavrin.nesk";
  return settings;
}

// Each call writes into its own new TempFolder, so no case sees another case's file.
Settings load_text(const std::string& text) {
  TempFolder folder;
  testing::write_bytes(folder / L"settings.json", text);
  return load_settings(folder.path());
}

struct ReadCase {
  const char* name;
  std::string text;
  std::function<void(Settings&)> expect;  // changes from the defaults; empty: the defaults
};

class SettingsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRead, GivesNormalisedRecord) {
  const ReadCase& c = GetParam();
  Settings expected = default_settings();
  // An empty std::function means the case expects the defaults unchanged.
  if (c.expect) c.expect(expected);
  EXPECT_EQ(load_text(c.text), expected);
}

// Builds an expect function for cases that change only glass_blur.
const auto glass_blur = [](int value) { return [value](Settings& s) { s.glass_blur = static_cast<std::uint8_t>(value); }; };

// Loading normalises values: glass 40 with no blur stores 15, glass 150 becomes 100 with blur 32,
// blur and other percentages cap at 100, quality 0 becomes 1, and accent keeps its low 24 bits.
// Unknown keys of any shape are skipped, even numbers too large for a double. In the damaged cases
// the valid motion 5 also reverts, which shows that one bad key, type, repeat or malformed byte
// discards the whole file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRead,
    ::testing::Values(
        ReadCase{"EmptyObject", "{}", {}},
        ReadCase{"GlassWithoutBlurDerives", R"({"glass": 40})", [](Settings& s) { s.glass = 40; s.glass_blur = 15; }},
        ReadCase{"NullBlurFollowsLowGlass", R"({"glass": 1, "glass_blur": null})",
                 [](Settings& s) { s.glass = 1; s.glass_blur = 0; }},
        ReadCase{"GlassAbove100Capped", R"({"glass": 150})", [](Settings& s) { s.glass = 100; s.glass_blur = 32; }},
        ReadCase{"BlurAbove100Capped", R"({"glass_blur": 200})", glass_blur(100)},
        ReadCase{"QualityZeroBecomesOne", R"({"quality": 0})", [](Settings& s) { s.quality = 1; }},
        ReadCase{"QualityCapped", R"({"quality": 255})", [](Settings& s) { s.quality = 100; }},
        ReadCase{"ShadeAndMotionCapped", R"({"glass_shade": 101, "motion": 255})",
                 [](Settings& s) { s.glass_shade = 100; s.motion = 100; }},
        ReadCase{"AccentHighBitsCleared", R"({"accent": 4294967295})", [](Settings& s) { s.accent = 0xFFFFFF; }},
        ReadCase{"UnknownKeysSkipped",
                 R"({"extra": {"a": [1, {"b": null}], "c": "x"}, "list": [[], {}], "n": -1.5e3, "motion": 10})",
                 [](Settings& s) { s.motion = 10; }},
        ReadCase{"HugeNumbersInUnknownKeysSkipped",
                 R"({"big": 1e400, "deep": [-1e400, {"n": )" + std::string(400, '9') + R"(}], "motion": 10})",
                 [](Settings& s) { s.motion = 10; }},
        ReadCase{"HotkeyExtraKeySkipped", R"({"hotkey": {"x": [1], "mods": 6, "key": 65}})",
                 [](Settings& s) { s.hotkey = {6, 65}; }},
        ReadCase{"AllFields",
                 "{\"auto_updates\": false, \"language\": \"Ru\", \"theme\": \"Dark\", \"accent\": 255,"
                 " \"windows_accent\": true, \"glass\": 10, \"glass_blur\": 7, \"glass_shade\": 3, \"motion\": 0,"
                 " \"hotkey\": {\"mods\": 3, \"key\": 123}, \"copy\": \"Manual\", \"autosave\": true,"
                 " \"folder\": \"D:\\\\Shots\\\\\xD0\xA1\", \"format\": \"Jpeg\", \"quality\": 55, \"cursor\": true}\r\n\t ",
                 [](Settings& s) {
                   // The aggregate is listed in the same order as the JSON keys above; the
                   // folder's doubled backslashes decode to single ones, and its last two UTF-8
                   // bytes decode to one wide character.
                   s = Settings{false, Language::Ru, Theme::Dark, 255, true, 10, 7, 3, 0, {3, 123},
                                CopyPolicy::Manual, true, L"D:\\Shots\\\x0421", ImageFormat::Jpeg, 55, true};
                 }},
        // Each of these damages the whole file: every key takes its default.
        ReadCase{"GlassOutOfByte", R"({"motion": 5, "glass": 300})", {}},
        ReadCase{"LowercaseEnum", R"({"motion": 5, "language": "ru"})", {}},
        ReadCase{"NumberForBool", R"({"motion": 5, "auto_updates": 1})", {}},
        ReadCase{"FractionForByte", R"({"motion": 5, "glass": 75.0})", {}},
        ReadCase{"ExponentForByte", R"({"motion": 5, "glass": 1e1})", {}},
        ReadCase{"NegativeByte", R"({"motion": 5, "glass": -1})", {}},
        ReadCase{"NegativeZero", R"({"motion": 5, "glass": -0})", {}},
        ReadCase{"AccentTooLarge", R"({"motion": 5, "accent": 4294967296})", {}},
        ReadCase{"StringForNumber", R"({"motion": 5, "quality": "90"})", {}},
        ReadCase{"NullForByte", R"({"motion": 5, "glass": null})", {}},
        ReadCase{"HotkeyWithoutKey", R"({"motion": 5, "hotkey": {"mods": 2}})", {}},
        ReadCase{"HotkeyRepeatedMods", R"({"motion": 5, "hotkey": {"mods": 2, "key": 65, "mods": 2}})", {}},
        ReadCase{"HotkeyAsArray", R"({"motion": 5, "hotkey": [2, 65]})", {}},
        ReadCase{"RepeatedKnownKey", R"({"motion": 5, "motion": 5})", {}},
        ReadCase{"FolderNotString", R"({"motion": 5, "folder": 1})", {}},
        ReadCase{"FolderWithNul", R"({"motion": 5, "folder": "C:\\a\u0000b"})", {}},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF{\"motion\": 5}", {}},
        ReadCase{"TextAfterObject", R"({"motion": 5} x)", {}},
        ReadCase{"SecondValue", R"({"motion": 5} {})", {}},
        ReadCase{"ArrayAtRoot", R"([true])", {}},
        ReadCase{"Truncated", R"({"motion": 5)", {}},
        ReadCase{"Comment", "{\"motion\": 5 /* no */}", {}},
        ReadCase{"InvalidUtf8", "{\"folder\": \"\xFF\"}", {}},
        ReadCase{"HugeNumberForByte", R"({"motion": 5, "glass": 1e400})", {}},
        ReadCase{"HugeIntegerForAccent", R"({"motion": 5, "accent": )" + std::string(400, '9') + "}", {}},
        ReadCase{"MalformedHugeNumberInUnknownKey", R"({"motion": 5, "big": 1e400e5})", {}},
        ReadCase{"NulAfterObject", std::string("{\"motion\": 5}\0garbage", 21), {}},
        ReadCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<ReadCase>& case_info) { return std::string(case_info.param.name); });

// The default record holds glass_blur as the value 25 rather than leaving it absent, which is why
// the exact output below writes a number.
TEST(SettingsFile, MissingFileGivesDefaults) {
  TempFolder folder;
  const Settings settings = load_settings(folder.path());
  EXPECT_EQ(settings, default_settings());
  EXPECT_EQ(settings.glass_blur, 25);
}

TEST(SettingsFile, DefaultsAreWrittenExactly) {
  // Two-space indent, keys in a fixed order, ": " after each key, accent in decimal and no newline
  // after the closing brace.
  const std::string expected =
      "{\n"
      "  \"auto_updates\": true,\n"
      "  \"language\": \"System\",\n"
      "  \"theme\": \"System\",\n"
      "  \"accent\": 6928885,\n"
      "  \"windows_accent\": false,\n"
      "  \"glass\": 75,\n"
      "  \"glass_blur\": 25,\n"
      "  \"glass_shade\": 0,\n"
      "  \"motion\": 75,\n"
      "  \"hotkey\": {\n"
      "    \"mods\": 0,\n"
      "    \"key\": 44\n"
      "  },\n"
      "  \"copy\": \"OnDone\",\n"
      "  \"autosave\": false,\n"
      "  \"folder\": \"C:\\\\Users\\\\me\\\\Pictures\\\\tavrin.nesk\",\n"
      "  \"format\": \"Png\",\n"
      "  \"quality\": 90,\n"
      "  \"cursor\": false\n"
      "}";
  TempFolder folder;
  ASSERT_TRUE(save_settings(defaults_with_folder(), folder.path()));
  EXPECT_EQ(testing::read_bytes(folder / L"settings.json"), expected);
}

TEST(SettingsFile, SavedRecordReadsBackUnchanged) {
  // Every field is set away from its default, and the folder mixes a UNC prefix, quotes, a
  // non-ASCII character and a control character, so escaping on write and decoding on read must
  // agree.
  Settings settings{false, Language::En, Theme::Light, 0x123456, true, 0, 100, 100, 100, {0x400F, 0x87},
                    CopyPolicy::Immediate, true, L"\\\\server\\share\\\"q\"\\\x0442\x1F", ImageFormat::Jpeg, 1, true};
  TempFolder folder;
  ASSERT_TRUE(save_settings(settings, folder.path()));
  EXPECT_EQ(load_settings(folder.path()), settings);
}

// The load stores the derived 15, and saving writes it as a number, so the saved file no longer
// depends on glass.
TEST(SettingsFile, DerivedBlurIsWrittenAsNumber) {
  TempFolder folder;
  testing::write_bytes(folder / L"settings.json", R"({"glass": 40})");
  ASSERT_TRUE(save_settings(load_settings(folder.path()), folder.path()));
  EXPECT_NE(testing::read_bytes(folder / L"settings.json").find("\"glass_blur\": 15,\n"), std::string::npos);
}

// An absent blur is written as null, which the reader takes as following glass, as
// NullBlurFollowsLowGlass shows.
TEST(SettingsFile, AbsentBlurIsWrittenAsNull) {
  Settings settings = defaults_with_folder();
  settings.glass_blur.reset();
  const Result<std::string> text = format_settings(settings);
  ASSERT_TRUE(text);
  EXPECT_NE(text.value().find("\"glass_blur\": null,\n"), std::string::npos);
}

// A lone high surrogate has no UTF-8 form; the save must fail before writing, so the earlier "{}"
// is still there.
TEST(SettingsFile, UnpairedSurrogateInFolderFailsWithoutWriting) {
  Settings settings = defaults_with_folder();
  settings.folder = std::wstring(L"C:\\bad\xD800");
  TempFolder folder;
  testing::write_bytes(folder / L"settings.json", "{}");
  const Status saved = save_settings(settings, folder.path());
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().message, "path contains invalid UTF-8 characters");
  EXPECT_EQ(testing::read_bytes(folder / L"settings.json"), "{}");
}

TEST(SettingsFile, ControlCharactersAreEscaped) {
  Settings settings = defaults_with_folder();
  settings.folder = std::wstring(L"a\tb\x01\x7F");
  const Result<std::string> text = format_settings(settings);
  ASSERT_TRUE(text);
  EXPECT_NE(text.value().find("\"folder\": \"a\\tb\\u0001\x7F\",\n"), std::string::npos);
}

// With no blur set, the blur follows glass in steps: 0 and 1 give 0, 2 gives 5, 40 gives 15, 74 to
// 76 give 25, and 99 and above give 32.
TEST(EffectiveGlassBlur, FollowsGlassWhenAbsent) {
  const struct {
    int glass;
    int blur;
  } cases[] = {{0, 0}, {1, 0}, {2, 5}, {40, 15}, {74, 25}, {75, 25}, {76, 25}, {99, 32}, {100, 32}, {255, 32}};
  for (const auto& c : cases) {
    Settings settings;
    settings.glass = static_cast<std::uint8_t>(c.glass);
    settings.glass_blur.reset();
    EXPECT_EQ(effective_glass_blur(settings), c.blur) << "glass " << c.glass;
  }
}

// A blur that is set is used as it is, up to 100; a 0 stays 0 and is not derived from glass.
TEST(EffectiveGlassBlur, PresentValueIsCapped) {
  Settings settings;
  settings.glass_blur = 180;
  EXPECT_EQ(effective_glass_blur(settings), 100);
  settings.glass_blur = 0;
  EXPECT_EQ(effective_glass_blur(settings), 0);
}

}  // namespace
}  // namespace nesk::core
