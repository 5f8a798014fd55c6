/*
 * Turns the document into an exported picture. export_image renders it into an ExportCache only
 * when the cache has none yet, then puts it on the clipboard or saves it through the host, records
 * the exported revision in copied or saved_revision, and sets the status line. finish runs a save
 * and then a copy over one shared cache, so the picture is rendered once, and it stops with the
 * window open at the first failure. load_capture resets the per-document state for a new capture
 * and, under the Immediate policy, copies it at once.
 */
#include "studio/editor/editor_export.h"

#include <utility>

#include "core/document/render.h"
#include "core/unicode.h"
#include "studio/editor/text_entry.h"

namespace nesk::studio::editor {
namespace {

bool copy_is_due(const Editor& e) {
  switch (e.settings.copy) {
    case core::CopyPolicy::OnDone: return true;
    // A failed copy leaves copied empty, and an empty value never equals a revision, so Done tries
    // again; copied 3 against revision 5 also means a copy is due.
    case core::CopyPolicy::Immediate: return e.copied != e.document->revision;
    case core::CopyPolicy::Manual: return false;
  }
  return false;
}

// The file saved last holds this revision still.
bool saved_is_current(Editor& e) {
  // All three must hold: a path from an earlier save, no edit since then, and the file still
  // present; if the file was deleted, Done saves again.
  return e.saved_path && e.saved_revision == e.document->revision && e.host.is_regular_file(*e.saved_path);
}

}  // namespace

bool export_image(Editor& e, bool save, ExportCache& cache) {
  if (!e.document) return false;
  const std::uint64_t revision = e.document->revision;
  // This skip returns true without setting the toast, so Done goes on to copy and close.
  if (save && saved_is_current(e)) return true;
  // finish may have rendered into the cache already; the save and the copy then share that one
  // render.
  if (!cache.picture) cache.picture = core::render_cropped(*e.document);

  if (!save) {
    const core::Status copied = e.host.copy(*cache.picture, cache);
    if (!copied) {
      e.toast = tr(e, "Не удалось скопировать", "Could not copy") + " · " + copied.error().full_text();
      return false;
    }
    e.copied = revision;
    e.toast = tr(e, "Скопировано", "Copied");
    return true;
  }

  core::Result<std::filesystem::path> saved = e.host.save(e.saved_path, e.settings, *cache.picture, cache);
  if (!saved) {
    e.toast = tr(e, "Файл не записан", "Could not save") + " · " + saved.error().full_text();
    return false;
  }
  // The name is taken before the path is moved out of the result.
  const std::string name = core::utf8_lossy(saved.value().filename().wstring());
  e.saved_path = std::move(saved).value();
  e.saved_revision = revision;
  e.toast = tr(e, "Сохранено", "Saved") + " · " + name;
  return true;
}

void copy_or_save(Editor& e, bool save) {
  // A fresh cache for each command, so no picture carries over to a later revision; the toast
  // reports the outcome.
  ExportCache cache;
  (void)export_image(e, save, cache);
}

void finish(Editor& e) {
  commit_text(e);
  if (!e.document) return;
  // One picture, and one PNG when both want it, serves the save and the copy.
  ExportCache cache;
  const bool copy = copy_is_due(e);
  // The early clipboard work is only worth doing when a real save is followed by a copy of the
  // same picture.
  if (e.settings.autosave && copy && !saved_is_current(e)) {
    cache.picture = core::render_cropped(*e.document);
    e.host.prepare_copy(*cache.picture, cache);
  }
  // On failure the window stays open and the redraw shows the error toast.
  if (e.settings.autosave && !export_image(e, true, cache)) {
    e.host.redraw();
    return;
  }
  if (copy && !export_image(e, false, cache)) {
    e.host.redraw();
    return;
  }
  e.host.close_window();
}

void load_capture(Editor& e, std::shared_ptr<const core::Bitmap> image, core::IntRect crop) {
  e.document = core::Document{};
  e.document->crop = crop;
  e.document->image = std::move(image);
  e.selection.reset();
  e.gesture = gesture::Idle{};
  e.tool = core::Tool::Select;
  e.pill_state = std::make_shared<std::optional<design::PillSprings>>();
  e.toast.reset();
  // Without these resets, Done could skip the save for the previous capture's file or treat the
  // new capture as already copied.
  e.saved_path.reset();
  e.copied.reset();
  // A failed copy shows in the status line and leaves the capture in place.
  if (e.settings.copy == core::CopyPolicy::Immediate) copy_or_save(e, false);
}

}  // namespace nesk::studio::editor
