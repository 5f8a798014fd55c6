/*
 * Renders the folder picker page in a WindowCore with a fake clock, a fake text measurer and a
 * RecordingPickerHost, then checks the element tree by id. The fixture opens the picker in its
 * constructor. Tests can therefore feed listings through on_folder_listing before or after open()
 * builds the window. The actions only record what they were asked to do, so clicks never change
 * the picker itself. Clicks go through pointer move, down and up followed by a render. The last
 * test draws real pixels in both themes and saves them as PNG files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "fake_text_measurer.h"
#include "fake_windows_look.h"
#include "offscreen.h"
#include "recording_picker_host.h"
#include "render.h"
#include "studio/panel/settings_view/folder_picker_page.h"
#include "ui/view/window_core.h"

namespace nesk::studio::panel {
namespace {

constexpr ui::Size kPanel{365, 436};
// Bit n stands for drive letter n, so bits 2 and 3 give C: and D: and the page ids drive-2 and
// drive-3.
constexpr std::uint32_t kDrivesCD = (1u << 2) | (1u << 3);

// The light or dark palette built from default settings with the fake Windows look.
design::Palette palette(bool dark) {
  design::FakeWindowsLook look;
  core::Settings s = core::default_settings();
  s.theme = dark ? core::Theme::Dark : core::Theme::Light;
  return design::resolve_palette(s, ui::Globals{}, 7, look);
}

// The settings pages' frame as the page expects it: a padded column that starts with a header
// row, and the grey card for the path row.
PickerPageFrame stand_in_frame(const design::Palette& p, const std::string& title) {
  // The first element is the column whose first child is the header holding the title. The second
  // is the card for the path row: the palette surface in dark, a fixed grey in light.
  return {ui::div()
              .size_full()
              .flex_col()
              .padding(16)
              .gap(12)
              .child(ui::div().id("header").flex_row().items_center().shrink(0).h(36).text_size(18).font_weight(600).child(title)),
          ui::div().rounded(16).bg(p.dark ? p.surface : ui::rgb(0xF2F3F4)).padding(ui::Edges{4, 12, 4, 12}).shrink(0)};
}

class FolderPickerPage : public ::testing::Test {
 protected:
  // C:\Users exists in the host, so opening starts there with read 1 under way. Listings must name
  // C:\Users to apply.
  FolderPickerPage() {
    host_.folders = {L"C:\\", L"C:\\Users"};
    host_.settings().folder = L"C:\\Users";
    open_folder_picker(host_);
    actions_.navigate = [this](std::filesystem::path p) { navigated_.push_back(p.native()); };
    actions_.cancel = [this] { ++cancelled_; };
    actions_.use_folder = [this] { ++used_; };
  }

  // Applies a listing of `folder` as if its read had finished.
  void listed(const std::wstring& folder, std::vector<std::filesystem::path> entries) {
    // Uses the picker's current request and field id, so the listing counts as the answer to the
    // latest navigation.
    FolderPicker& picker = *host_.folder_picker();
    on_folder_listing(host_, picker.request, picker.path_field.id(), folder, std::move(entries));
  }

  // The render callback rebuilds the page from the host's current state on every frame, so host
  // changes show on the next render. palette_ is set before the window because the callback reads
  // it.
  void open(ui::TextMeasurer& measurer, bool dark = false, float scale = 1) {
    palette_ = palette(dark);
    window_.emplace(
        [this](ui::RenderContext& cx) {
          const std::string title = folder_picker_title(host_.settings());
          return ui::div()
              .size_full()
              .bg(palette_.background)
              .text_colour(palette_.text)
              .font_family("Manrope")
              .child(render_folder_picker(cx, palette_, host_.settings(), *host_.folder_picker(), kDrivesCD, actions_,
                                          stand_in_frame(palette_, title)));
        },
        measurer, ui::ResolvedText{ui::Font{"Manrope", 14, 400}, palette_.text, ui::TextWrap::Wrap}, globals_);
    // The clock is attached before the first resize and render.
    window_->use_clock(clock_);
    window_->resize(kPanel, scale);
    window_->render();
    window_->render();  // the long list learns its view on the first frame
  }
  void open() { open(measurer_); }

  // Reads the last rendered frame; it gives nullopt when no node has the id, which has() relies
  // on.
  std::optional<ui::Rect> bounds(const std::string& id) const {
    const int index = window_->frame()->tree.find(id);
    if (index < 0) return std::nullopt;
    return window_->frame()->tree.node(index).bounds;
  }
  bool has(const std::string& id) const { return bounds(id).has_value(); }
  // Returns the first child that carries text, or an empty string when the id is missing or has no
  // text child.
  std::string text_of(const std::string& id) const {
    const int index = window_->frame()->tree.find(id);
    if (index < 0) return {};
    const ui::ElementTree& tree = window_->frame()->tree;
    for (const int child : tree.node(index).children) {
      if (tree.node(child).data->text) return *tree.node(child).data->text;
    }
    return {};
  }
  // Presses the centre of the element and renders once more, so the following checks see the frame
  // after the click.
  void click(const std::string& id) {
    const std::optional<ui::Rect> b = bounds(id);
    ASSERT_TRUE(b) << id;
    const float x = b->x + b->width / 2, y = b->y + b->height / 2;
    window_->pointer(ui::testing::move(x, y));
    window_->pointer(ui::testing::down(x, y));
    window_->pointer(ui::testing::up(x, y));
    window_->render();
  }
  // Rows carry an id named "directory" with an index, which find addresses as "directory-N".
  int directory_rows() const {
    int rows = 0;
    for (const ui::Node& n : window_->frame()->tree.nodes()) {
      if (n.data && n.data->id && n.data->id->name == "directory") ++rows;
    }
    return rows;
  }

  RecordingPickerHost host_;
  FolderPickerActions actions_;
  std::vector<std::wstring> navigated_;
  int cancelled_ = 0;
  int used_ = 0;
  design::Palette palette_;
  ui::FakeClock clock_;
  ui::testing::FakeTextMeasurer measurer_;
  ui::Globals globals_;
  // Optional so open() can build the window after listings are applied, and build it again for the
  // second theme.
  std::optional<ui::WindowCore> window_;
};

// Bit 0 is clear, so there is no A: button. C: sits left of D:, and a drive button navigates to
// its root.
TEST_F(FolderPickerPage, ShowsTheDrivesInLetterOrder) {
  open();
  EXPECT_FALSE(has("drive-0"));
  EXPECT_EQ(text_of("drive-2"), "C:\\");
  EXPECT_EQ(text_of("drive-3"), "D:\\");
  EXPECT_LT(bounds("drive-2")->x, bounds("drive-3")->x);
  click("drive-3");
  EXPECT_EQ(navigated_, std::vector<std::wstring>{L"D:\\"});
}

// The loading text shows until a listing arrives, and an empty listing gives "No subfolders". A
// new navigation keeps the old rows and shows the loading text below them. Once the new folder's
// listing applies, the message disappears.
TEST_F(FolderPickerPage, ShowsTheLoadingAndEmptyMessagesUnderTheRows) {
  open();
  EXPECT_EQ(text_of("folders-message"), "Opening folder…");
  listed(L"C:\\Users", {});
  window_->render();
  EXPECT_EQ(text_of("folders-message"), "No subfolders");
  listed(L"C:\\Users", {L"C:\\Users\\Default", L"C:\\Users\\Public"});
  navigate_folder(host_, L"C:\\Users\\Public");  // a read under way keeps the rows
  window_->render();
  EXPECT_EQ(directory_rows(), 2);
  EXPECT_EQ(text_of("folders-message"), "Opening folder…");
  EXPECT_GT(bounds("folders-message")->y, bounds("directory-1")->y);
  listed(L"C:\\Users\\Public", {L"C:\\Users\\Public\\Documents"});
  window_->render();
  EXPECT_FALSE(has("folders-message"));
}

// Listing before open() means the rows exist on the first frame; row 1 is the second entry,
// labelled by its last component. Navigation is only recorded, so parent goes from C:\Users to
// C:\. Visit passes the typed text unchanged, trailing space included.
TEST_F(FolderPickerPage, EachControlCallsItsAction) {
  listed(L"C:\\Users", {L"C:\\Users\\Default", L"C:\\Users\\Public"});
  open();
  EXPECT_EQ(text_of("directory-1"), "Public");
  click("directory-1");
  click("parent");
  host_.type("C:\\Typed\\ ");
  click("visit");
  click("cancel-folder");
  click("use-folder");
  EXPECT_EQ(navigated_, (std::vector<std::wstring>{L"C:\\Users\\Public", L"C:\\", L"C:\\Typed\\ "}));
  EXPECT_EQ(cancelled_, 1);
  EXPECT_EQ(used_, 1);
}

TEST_F(FolderPickerPage, ParentDoesNothingAtADriveRoot) {
  listed(L"C:\\", {L"C:\\Users"});
  open();
  click("parent");
  EXPECT_TRUE(navigated_.empty());
}

// Rows are built only for the visible part of the list, with a margin of up to six extra. The list
// takes the spare height while the buttons stay inside the 16-unit padding, within half a unit.
TEST_F(FolderPickerPage, TwentyThousandSubfoldersBuildOnlyTheRowsInView) {
  std::vector<std::filesystem::path> many;
  for (int i = 0; i < 20000; ++i) many.push_back(L"C:\\Users\\folder " + std::to_wstring(i));
  listed(L"C:\\Users", std::move(many));
  open();
  const ui::Rect list = *bounds("folders");
  EXPECT_GT(directory_rows(), 0);
  EXPECT_LE(directory_rows(), static_cast<int>(list.height / kFolderRowHeight) + 6);
  // Only the list grows: the buttons stay in the panel.
  EXPECT_LE(bounds("use-folder")->y + bounds("use-folder")->height, kPanel.height - 16 + 0.5f);
  EXPECT_GT(list.height, 100);
}

TEST_F(FolderPickerPage, LooksRightInBothThemes) {
  // The shared offscreen renderer supplies a real text measurer and draws pixels.
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  listed(L"C:\\Users", {L"C:\\Users\\Default", L"C:\\Users\\Public", L"C:\\Users\\Екатерина", L"C:\\Users\\wine"});
  // Navigating after the listing also puts the loading message into the picture.
  navigate_folder(host_, L"C:\\Users\\Public");
  constexpr float kScale = 1.25f;
  for (const bool dark : {false, true}) {
    open(offscreen.text(), dark, kScale);
    const core::Bitmap bitmap = offscreen.render(window_->render(), kPanel, kScale);
    ASSERT_FALSE(bitmap.pixels.empty());
    ui::testing::save_png(bitmap, dark ? "folder_picker_dark.png" : "folder_picker_light.png");
    // The accent button's fill shows beside its label.
    const ui::Rect use = *bounds("use-folder");
    // The bitmap is in physical pixels, so logical coordinates are scaled by kScale: 4 units in
    // from the button's left edge, at its vertical centre.
    const ui::testing::Pixel fill = ui::testing::pixel_at(bitmap, static_cast<int>((use.x + 4) * kScale),
                                                          static_cast<int>((use.y + use.height / 2) * kScale));
    // The corner pixel stands for the page background; the fill must differ from it by more than
    // 6.
    const ui::testing::Pixel page = ui::testing::pixel_at(bitmap, 4, 4);
    EXPECT_FALSE(ui::testing::close_to(fill, page, 6)) << ui::testing::describe(fill);
    // Each label sits on one line, centred in its button.
    for (const char* id : {"drive-2", "use-folder"}) {
      const ui::ElementTree& tree = window_->frame()->tree;
      const ui::Node& button = tree.node(tree.find(id));
      // The label is the button's last child. A height under 20 means one line at the 14-unit
      // font, and its centre must be within one unit of the button's centre.
      const ui::Node& label = tree.node(button.children.back());
      EXPECT_LT(label.bounds.height, 20) << id;
      EXPECT_NEAR(label.bounds.y + label.bounds.height / 2, button.bounds.y + button.bounds.height / 2, 1) << id;
    }
  }
}

}  // namespace
}  // namespace nesk::studio::panel
