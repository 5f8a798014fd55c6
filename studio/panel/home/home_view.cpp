/*
 * Builds the home page as an element tree from a HomeState snapshot and a HomeHandlers set: a
 * header, the capture card, an optional shortcut-fix button, the recent screenshots and a footer.
 * Building changes no state. Every control forwards its click to a handler, and an empty handler
 * does nothing. Pictures are painted in on_paint callbacks, so a logo, material or thumbnail that
 * is still null leaves its box empty. Thumbnails come from Thumbnails at the device size
 * thumbnail_pixels derives from the window scale.
 */
#include "studio/panel/home/home_view.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/hotkey_label.h"
#include "core/text_choice.h"
#include "core/unicode.h"
#include "studio/design/buttons.h"
#include "studio/design/capsule.h"
#include "studio/design/icons.h"
#include "studio/design/interaction_styles.h"
#include "studio/design/silk/embedded_images.h"
#include "studio/panel/panel_icons.h"
#include "ui/image/image_fit.h"
#include "ui/image/image_paint.h"

namespace nesk::studio::panel {
namespace {

const ui::Hsla kWhite = ui::rgb(0xFFFFFF);

// Captures the handler by value, so the closure keeps working after the HomeHandlers it came from
// is gone. An empty std::function is skipped instead of throwing bad_function_call.
ui::ClickHandler call(const std::function<void()>& action) {
  return [action](const ui::ClickEvent&, ui::EventContext&) {
    if (action) action();
  };
}

// An element that paints the picture into its box as `fit` says.
ui::Element picture(const std::shared_ptr<const ui::PixelImage>& image, ui::ImageFit fit, float radius) {
  // The image is captured by shared_ptr, so the picture stays alive for as long as the paint
  // callback does.
  return ui::div().on_paint([image, fit, radius](const ui::Rect& box, ui::DisplayList& list, ui::FrameContext&) {
    if (!image) return;
    // The aliasing constructor gives a Bitmap pointer that shares ownership of the whole
    // PixelImage. The pixels therefore cannot be freed while the display list still refers to
    // them.
    ui::paint_image(image->id, std::shared_ptr<const core::Bitmap>(image, &image->pixels), box, fit,
                    ui::Corners::all(radius), list);
  });
}

ui::Element header(ui::RenderContext& cx, const design::Palette& palette, const HomeState& state,
                   const HomeHandlers& handlers) {
  const core::Settings& s = state.settings;
  ui::Element row = ui::div()
                        .flex_row()
                        .items_center()
                        .gap(10)
                        .child(picture(state.logo, ui::ImageFit::Contain, 0).size(32).shrink(0))
                        .child(ui::div().grow(1).shrink(1).basis(ui::px(0)).font_weight(600).text_size(17).child(
                            std::string("tavrin.nesk")));
  // The update button opens settings, the same place preferences goes. It appears only while an
  // update is flagged.
  if (state.update_available) {
    row = std::move(row).child(design::text_button(cx, "available-update", std::string(core::tr(s, "Обновить", "Update")),
                                                   true, palette)
                                   .role(ui::Role::Button)
                                   .on_click(call(handlers.open_settings)));
  }
  return std::move(row)
      .child(design::icon_button(cx, "preferences", std::string(core::tr(s, "Настройки", "Settings")), icons::SLIDERS,
                                 false, false, palette)
                 .on_click(call(handlers.open_settings)))
      .child(design::icon_button(cx, "dismiss", std::string(core::tr(s, "Свернуть", "Dismiss")), icons::CROSS, false,
                                 false, palette)
                 .on_click(call(handlers.dismiss)));
}

// The capture card looks the same in both themes: its capsules are always dark.
design::Palette card_palette(design::Palette palette) {
  // Only the surface colour and the dark flag are overridden. Every other colour, including
  // accent, stays as the page palette gives it.
  palette.surface = ui::rgb(0x25313E);
  palette.dark = true;
  return palette;
}

ui::Element capture_card(const design::Palette& palette, const HomeState& state, const HomeHandlers& handlers) {
  const core::Settings& s = state.settings;
  const design::Palette card = card_palette(palette);
  // Shows the shortcut the resident actually registered when there is one, and otherwise the
  // configured one.
  const core::Hotkey shown = state.active_hotkey.value_or(s.hotkey);
  const std::shared_ptr<const ui::PixelImage> material = design::silk_material();
  // The capsules use the always-dark card palette, and their text is forced to white so it reads
  // on that surface in either theme.
  ui::Element shortcut = design::capsule(card, 11, std::nullopt, nullptr)
                             .h(23)
                             .flex_row()
                             .items_center()
                             .padding_x(8)
                             .text_size(10)
                             .text_colour(kWhite)
                             .child(core::hotkey_label(shown.mods, shown.key));
  ui::Element badge = design::capsule(card, 16, std::nullopt, nullptr)
                          .size(32)
                          .flex_row()
                          .items_center()
                          .justify_center()
                          .child(design::svg_icon(icons::ARROW_UP_RIGHT, 16, kWhite));
  ui::Element content =
      ui::div()
          .size_full()
          .flex_col()
          .justify_between()
          .padding(16)
          .child(ui::div()
                     .flex_row()
                     .justify_between()
                     .items_center()
                     .child(design::svg_icon(icons::CAPTURE_FRAME, 23, kWhite))
                     .child(std::move(shortcut)))
          .child(ui::div()
                     .flex_row()
                     .items_center()
                     .justify_between()
                     .child(ui::div().font_weight(600).text_size(19).text_colour(kWhite).child(
                         std::string(core::tr(s, "Сделать снимок", "Take a screenshot"))))
                     .child(std::move(badge)));
  // Children paint in order: the silk material first, stretched over the whole card, then the
  // content on top. The background colour shows through only while the material is null. The
  // material's corner radius of 20 matches the card's rounding.
  ui::Element root = ui::div()
                         .id("start-capture")
                         .h(111)
                         .shrink(0)
                         .rounded(20)
                         .overflow_hidden()
                         .bg(ui::rgb(0x202B38))
                         .cursor(ui::Cursor::Hand)
                         .tab_stop()
                         .on_click(call(handlers.start_capture))
                         .child(picture(material, ui::ImageFit::Stretch, 20)
                                    .absolute()
                                    .left(ui::px(0))
                                    .top(ui::px(0))
                                    .right(ui::px(0))
                                    .bottom(ui::px(0))
                                    .size_full())
                         .child(std::move(content));
  return design::focus_thick_border(std::move(root), palette.accent);
}

ui::Element recent_row(std::size_t i, const std::filesystem::path& path, const design::Palette& palette,
                       std::shared_ptr<const ui::PixelImage> thumbnail, float scale, const HomeHandlers& handlers) {
  // The box keeps a fixed logical size whether or not a thumbnail exists yet, so rows do not shift
  // when pictures arrive.
  ui::Element thumb = ui::div().w(THUMBNAIL_WIDTH).h(THUMBNAIL_HEIGHT).shrink(0).on_paint(
      [thumbnail = std::move(thumbnail), scale](const ui::Rect& box, ui::DisplayList& list, ui::FrameContext&) {
        // A null thumbnail has not been decoded yet, so the box stays blank until a later render
        // supplies one.
        if (!thumbnail) return;
        // Decoded at the box's device size: placed on whole device pixels it maps 1:1.
        const ui::Rect exact = ui::pixel_exact_rect(
            {box.x, box.y}, {static_cast<float>(thumbnail->pixels.width), static_cast<float>(thumbnail->pixels.height)},
            scale);
        // The rect comes from pixel_exact_rect, so Cover fitting only crops. It does not rescale a
        // picture that was already decoded at this size.
        ui::paint_image(thumbnail->id, std::shared_ptr<const core::Bitmap>(thumbnail, &thumbnail->pixels), exact,
                        ui::ImageFit::Cover, ui::Corners::all(7), list);
      });
  ui::Element row = ui::div()
                        .id({"recent", i})
                        .flex_row()
                        .items_center()
                        .gap(9)
                        .padding(5)
                        .rounded(11)
                        .cursor(ui::Cursor::Hand)
                        .on_click([open = handlers.open_recent, path](const ui::ClickEvent&, ui::EventContext&) {
                          // The path is captured by value with the handler, so the click opens the
                          // path this row showed when it was built.
                          if (open) open(path);
                        })
                        .child(std::move(thumb))
                        .child(ui::div()
                                   .min_w(ui::px(0))
                                   .grow(1)
                                   .shrink(1)
                                   .basis(ui::px(0))
                                   .overflow_hidden()
                                   .text_wrap(ui::TextWrap::Ellipsis)
                                   .text_size(12)
                                   .child(core::utf8_lossy(path.filename().native())))
                        .child(design::svg_icon(icons::ARROW_UP_RIGHT, 14, palette.text_muted));
  return design::hover_background(std::move(row), palette.control);
}

ui::Element recent_list(ui::RenderContext& cx, const design::Palette& palette, const HomeState& state,
                        Thumbnails& thumbnails, const HomeHandlers& handlers) {
  // Basis 0, grow 1 and min_h 0 make the list take exactly the height left over and scroll.
  // Without them, many rows would push the footer out of the page.
  ui::Element list =
      ui::div().id("recent-list").grow(1).shrink(1).basis(ui::px(0)).min_h(ui::px(0)).overflow_y_scroll().flex_col().gap(4);
  // With no recents, one centred placeholder fills the list in place of rows.
  if (state.recent.empty()) {
    return std::move(list).child(ui::div()
                                     .size_full()
                                     .flex_col()
                                     .items_center()
                                     .justify_center()
                                     .gap(9)
                                     .text_colour(palette.text_muted)
                                     .child(design::svg_icon(icons::PICTURES, 24, palette.text_muted))
                                     .child(ui::div().text_size(13).child(std::string(core::tr(
                                         state.settings, "Пока нет сохранённых снимков", "No saved screenshots yet")))));
  }
  // The device size is computed once for all rows. The key pairs each path with this size, so a
  // change of scale asks for new decodes.
  const ui::ImagePixelSize pixels = thumbnail_pixels(cx.scale());
  for (std::size_t i = 0; i < state.recent.size(); ++i) {
    const std::filesystem::path& path = state.recent[i];
    list = std::move(list).child(recent_row(i, path, palette, thumbnails.get({path, pixels}), cx.scale(), handlers));
  }
  return list;
}

ui::Element footer(ui::RenderContext& cx, const design::Palette& palette, const HomeState& state,
                   const HomeHandlers& handlers) {
  const core::Settings& s = state.settings;
  return ui::div()
      .flex_row()
      .items_center()
      .justify_between()
      .padding({6, 0, 0, 0})
      .child(design::icon_button(cx, "open-folder", std::string(core::tr(s, "Открыть папку", "Open folder")),
                                 icons::FOLDER_OPEN, true, false, palette)
                 .on_click(call(handlers.open_folder)))
      .child(design::icon_button(cx, "quit", std::string(core::tr(s, "Выйти из tavrin.nesk", "Quit tavrin.nesk")),
                                 icons::POWER, false, false, palette)
                 .on_click(call(handlers.quit)));
}

}  // namespace

// Example: at scale 1.5 the box is 50 × 33 logical, which gives lround(75) = 75 and lround(49.5) =
// 50, so the result is 75 × 50 device pixels.
ui::ImagePixelSize thumbnail_pixels(float scale) {
  // The negated comparison also catches NaN, and isfinite catches infinity. Either case falls back
  // to scale 1, which gives 50 × 33.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  // Each side is at least 1, so a tiny positive scale never yields an empty box. The decoder
  // rejects an empty box.
  return {static_cast<std::uint32_t>(std::max(1L, std::lround(THUMBNAIL_WIDTH * scale))),
          static_cast<std::uint32_t>(std::max(1L, std::lround(THUMBNAIL_HEIGHT * scale)))};
}

ui::Element render_home(ui::RenderContext& cx, const design::Palette& palette, const HomeState& state,
                        Thumbnails& thumbnails, const HomeHandlers& handlers) {
  ui::Element page = ui::div()
                         .size_full()
                         .padding(19)
                         .flex_col()
                         .gap(16)
                         .child(header(cx, palette, state, handlers))
                         .child(capture_card(palette, state, handlers));
  // The fix-key button appears only when the shortcut conflicts. It sits between the capture card
  // and the recent list.
  if (state.hotkey_conflict) {
    page = std::move(page).child(design::text_button(cx, "fix-key",
                                                     std::string(core::tr(state.settings, "Настроить занятую клавишу",
                                                                          "Set an available shortcut")),
                                                     true, palette)
                                     .on_click(call(handlers.fix_key)));
  }
  return std::move(page)
      .child(ui::div().text_size(15).font_weight(600).text_colour(palette.text).child(
          std::string(core::tr(state.settings, "Недавние снимки", "Recent screenshots"))))
      .child(recent_list(cx, palette, state, thumbnails, handlers))
      .child(footer(cx, palette, state, handlers));
}

}  // namespace nesk::studio::panel
