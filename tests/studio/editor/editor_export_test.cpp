/*
 * Tests exporting through the recording host, which can be made to fail saves or copies with
 * DENIED. Done saves first when autosave is on, then copies according to the copy policy, and
 * closes only when both succeed; otherwise it redraws and shows the error. Other tests check that
 * the render covers only the crop, that an unchanged revision whose file still exists is not saved
 * again, and that Immediate copies at the load. They also cover what a load resets or keeps, the
 * status texts in English and Russian, and that Done commits an open text entry.
 */
#include "studio/editor/editor_export.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "studio/editor/text_entry.h"

namespace nesk::studio::editor {
namespace {

using Calls = std::vector<std::string>;
// An error message with one cause; the failure texts join them with ": " after a language-specific
// prefix.
const core::Error DENIED{"Access is denied. (os error 5)", {"the folder is read-only"}};
constexpr const char* SAVED = "Saved · tavrin.nesk_2026-12-13_10-00-00.000.png";
constexpr const char* SAVE_FAILED = "Could not save · Access is denied. (os error 5): the folder is read-only";
constexpr const char* COPY_FAILED = "Could not copy · Access is denied. (os error 5): the folder is read-only";

// Which host operation the case makes fail.
enum class Fails { Nothing, Save, Copy };

// Rows to note: Immediate with nothing failing only closes, since the load already copied the
// unchanged picture. Immediate with a failing copy copies again on Done, because the load's copy
// failed too. With autosave and OnDone, the copy bitmap is prepared before the save, and a failed
// save stops before the copy.
TEST_F(CommandFixture, DoneSavesThenCopiesByTheSettingsAndClosesOnlyWhenAllSucceeded) {
  const struct {
    bool autosave;
    core::CopyPolicy policy;
    Fails fails;
    Calls done;  // effects of Done, after the load's own
    std::optional<std::string> toast;
  } cases[] = {
      {false, core::CopyPolicy::OnDone, Fails::Nothing, {"copy", "close"}, "Copied"},
      {false, core::CopyPolicy::OnDone, Fails::Copy, {"copy", "redraw"}, COPY_FAILED},
      {false, core::CopyPolicy::Immediate, Fails::Nothing, {"close"}, "Copied"},  // copied at the load
      {false, core::CopyPolicy::Immediate, Fails::Copy, {"copy", "redraw"}, COPY_FAILED},
      {false, core::CopyPolicy::Manual, Fails::Nothing, {"close"}, std::nullopt},
      // The copy's bitmap is started before the save, and dropped when the save fails.
      {true, core::CopyPolicy::OnDone, Fails::Nothing, {"prepare copy", "save", "copy", "close"}, "Copied"},
      {true, core::CopyPolicy::OnDone, Fails::Save, {"prepare copy", "save", "redraw"}, SAVE_FAILED},
      {true, core::CopyPolicy::OnDone, Fails::Copy, {"prepare copy", "save", "copy", "redraw"}, COPY_FAILED},
      {true, core::CopyPolicy::Immediate, Fails::Nothing, {"save", "close"}, SAVED},
      {true, core::CopyPolicy::Immediate, Fails::Save, {"save", "redraw"}, SAVE_FAILED},
      {true, core::CopyPolicy::Manual, Fails::Nothing, {"save", "close"}, SAVED},
      {true, core::CopyPolicy::Manual, Fails::Save, {"save", "redraw"}, SAVE_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "autosave " << c.autosave << " policy " << static_cast<int>(c.policy) << " fails "
                                      << static_cast<int>(c.fails));
    // A fresh host per case resets the injected errors, the log and the counters.
    host = RecordingHost{};
    if (c.fails == Fails::Save) host.save_error = DENIED;
    if (c.fails == Fails::Copy) host.copy_error = DENIED;
    core::Settings s = english();
    s.autosave = c.autosave;
    s.copy = c.policy;
    Editor e = make(s);
    load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(64, 48)), {8, 4, 40, 30});
    // Only the Immediate policy touches the host during the load.
    EXPECT_EQ(host.calls, c.policy == core::CopyPolicy::Immediate ? Calls{"copy"} : Calls{}) << "the load";
    host.calls.clear();
    host.renders_seen = 0;
    host.last_picture = nullptr;
    finish(e);
    EXPECT_EQ(host.calls, c.done);
    EXPECT_EQ(e.toast, c.toast);
    // A Done that only closes renders nothing; any save or copy shares a single render.
    const bool exported = c.done.front() != "close";
    EXPECT_EQ(host.renders_seen, exported ? 1 : 0) << "one render per command";
    if (c.done.size() >= 3 && c.done[1] == "save" && c.done[2] == "copy") {
      EXPECT_EQ(host.png_reused, 1) << "the copy takes the PNG the save encoded";
    }
    // saved_path is set only when autosave ran and its save succeeded.
    const bool saved = c.autosave && c.fails != Fails::Save;
    EXPECT_EQ(e.saved_path.has_value(), saved);
  }
}

TEST_F(CommandFixture, TheRenderedPictureIsTheCrop) {
  Editor e = editing();
  e.document->crop = {8, 4, 40, 30};
  ExportCache cache;
  // A 40 × 30 crop at (8, 4) of the 64 × 48 picture yields a 40 × 30 bitmap, not the whole
  // picture.
  EXPECT_TRUE(export_image(e, false, cache));
  ASSERT_TRUE(cache.picture);
  EXPECT_EQ(cache.picture->width, 40u);
  EXPECT_EQ(cache.picture->height, 30u);
}

TEST_F(CommandFixture, DoneWithoutADocumentDoesNothing) {
  core::Settings s = english();
  s.autosave = true;
  Editor e = make(s);
  finish(e);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_FALSE(e.toast);
}

// The second save sees the same revision and an existing file, so it writes nothing and keeps the
// toast. A missing file forces a write to the same path, as does an edit, which moves
// saved_revision to 1.
TEST_F(CommandFixture, ARepeatedSaveIsSkippedWhileTheRevisionHoldsAndTheFileExists) {
  Editor e = editing();
  copy_or_save(e, true);
  EXPECT_EQ(e.toast, SAVED);
  e.toast = "an earlier message";
  copy_or_save(e, true);
  EXPECT_EQ(host.calls, (Calls{"save"})) << "nothing written again";
  EXPECT_EQ(e.toast, "an earlier message") << "and the status line unchanged";

  host.files_exist = false;  // deleted, or replaced by a folder
  copy_or_save(e, true);
  EXPECT_EQ(host.calls, (Calls{"save", "save again"}));

  host.files_exist = true;
  add_line(e);
  copy_or_save(e, true);
  EXPECT_EQ(host.calls, (Calls{"save", "save again", "save again"})) << "an edit saves over the previous path";
  EXPECT_EQ(e.saved_revision, 1u);

  // A copy that failed after a successful save: the second Done only retries the copy.
  e.settings.autosave = true;
  host.copy_error = DENIED;
  host.calls.clear();
  finish(e);
  host.copy_error.reset();
  finish(e);
  EXPECT_EQ(host.calls, (Calls{"copy", "redraw", "copy", "close"}));
}

// copied holds the revision that was last copied: 0 at the load, then 1 once the edited picture is
// copied on Done.
TEST_F(CommandFixture, ImmediateCopiesAtTheLoadAndDoneCopiesAgainOnlyAfterAnEdit) {
  core::Settings s = english();
  s.copy = core::CopyPolicy::Immediate;
  Editor e = make(s);
  load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(64, 48)), {0, 0, 64, 48});
  EXPECT_EQ(host.calls, (Calls{"copy"}));
  EXPECT_EQ(e.copied, 0u);
  EXPECT_EQ(e.toast, "Copied");
  add_line(e);
  host.calls.clear();
  finish(e);
  EXPECT_EQ(host.calls, (Calls{"copy", "close"}));
  EXPECT_EQ(e.copied, 1u);
}

// A load gives a fresh document with revision 0 and resets the selection, tool, toast, saved path,
// copied revision and pill state. Zoom and ink carry over.
TEST_F(CommandFixture, LoadingResetsTheDocumentAndTheStatusButKeepsTheView) {
  Editor e = editing();
  add_line(e);
  copy_or_save(e, true);
  e.selection = 0;
  e.tool = core::Tool::Brush;
  e.zoom = 0.5f;
  e.ink = core::Rgb{1, 1, 1};
  const design::PillCell old_pill = e.pill_state;
  load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(10, 10)), {1, 2, 3, 4});
  EXPECT_TRUE(e.document->annotations.empty());
  EXPECT_EQ(e.document->revision, 0u);
  EXPECT_EQ(e.document->crop, (core::IntRect{1, 2, 3, 4}));
  EXPECT_FALSE(e.selection);
  EXPECT_EQ(e.tool, core::Tool::Select);
  EXPECT_FALSE(e.toast);
  EXPECT_FALSE(e.saved_path);
  EXPECT_FALSE(e.copied);
  EXPECT_NE(e.pill_state, old_pill);
  EXPECT_EQ(e.zoom, 0.5f);
  EXPECT_EQ(e.ink, (core::Rgb{1, 1, 1}));
}

TEST_F(CommandFixture, StatusTextsInBothLanguages) {
  const struct {
    core::Language language;
    std::string copied, copy_failed, saved, save_failed;
  } cases[] = {
      {core::Language::En, "Copied", COPY_FAILED, SAVED, SAVE_FAILED},
      {core::Language::Ru, "Скопировано", "Не удалось скопировать · Access is denied. (os error 5): the folder is read-only",
       "Сохранено · tavrin.nesk_2026-12-13_10-00-00.000.png",
       "Файл не записан · Access is denied. (os error 5): the folder is read-only"},
  };
  for (const auto& c : cases) {
    host = RecordingHost{};
    core::Settings s = english();
    s.language = c.language;
    Editor e = editing(s);
    copy_or_save(e, false);
    EXPECT_EQ(e.toast, c.copied);
    copy_or_save(e, true);
    EXPECT_EQ(e.toast, c.saved);
    host.copy_error = DENIED;
    host.save_error = DENIED;
    // The edit raises the revision, so the failing save cannot be skipped as a repeat.
    add_line(e);
    copy_or_save(e, false);
    EXPECT_EQ(e.toast, c.copy_failed);
    copy_or_save(e, true);
    EXPECT_EQ(e.toast, c.save_failed);
    // A failed save leaves saved_revision at the last successful one, 0, and a failed copy leaves
    // copied at 0.
    EXPECT_EQ(e.saved_revision, 0u) << "a failed save keeps the last good one";
    EXPECT_EQ(e.copied, 0u);
  }
}

TEST_F(CommandFixture, DoneAppliesAnOpenTextEntryFirst) {
  core::Settings s = english();
  // Manual keeps Done from copying, so after the text is committed it only closes.
  s.copy = core::CopyPolicy::Manual;
  Editor e = editing(s);
  begin_text(e, {5, 5});
  host.field_text = "note";
  host.calls.clear();
  finish(e);
  EXPECT_EQ(host.effects(), (Calls{"focus canvas", "release field", "close"}));
  ASSERT_EQ(e.document->annotations.size(), 1u);
  EXPECT_EQ(e.document->annotations[0].text, "note");
}

}  // namespace
}  // namespace nesk::studio::editor
