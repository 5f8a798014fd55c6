// Stand-ins for the editor commands that input calls, for testing input on its own. Each one
// writes its name and arguments into the recording host's log and makes only the change of
// state that the input tests lean on.
#include <string>

#include "core/document/document.h"
#include "recording_host.h"
#include "studio/editor/input/command_calls.h"

namespace nesk::studio::editor {
namespace {

void log(Editor& e, std::string line) { static_cast<RecordingHost&>(e.host).calls.push_back(std::move(line)); }

std::string rect_text(const core::IntRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," + std::to_string(r.height);
}

std::string point_text(core::Point p) {
  const auto num = [](float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  return num(p.x) + "," + num(p.y);
}

}  // namespace

void load_capture(Editor& e, std::shared_ptr<const core::Bitmap> image, core::IntRect crop) {
  log(e, "load_capture " + rect_text(crop));
  core::Document doc;
  doc.image = std::move(image);
  doc.crop = crop;
  e.document = std::move(doc);
  e.gesture = gesture::Idle{};
}

void begin_text(Editor& e, core::Point pos, TextTarget target) {
  const auto* existing = std::get_if<ExistingText>(&target);
  log(e, "begin_text " + (existing ? std::to_string(existing->index) : std::string("new")) + " at " + point_text(pos));
  e.text_edit = TextEdit{std::move(target), pos};
}

void commit_text(Editor& e) {
  log(e, "commit_text");
  e.text_edit.reset();
}

void drop_text(Editor& e) {
  log(e, "drop_text");
  e.text_edit.reset();
}

void pick_window(Editor& e, const WindowInfo& window) {
  log(e, "pick_window " + window.title);
  e.capturing_window = true;
}

void undo_redo(Editor& e, bool redo) {
  log(e, redo ? "redo" : "undo");
  if (e.document) redo ? core::redo_step(*e.document) : core::undo_step(*e.document);
}

void select_tool(Editor& e, core::Tool tool) {
  log(e, "select_tool " + std::to_string(static_cast<int>(tool)));
  e.tool = tool;
}

void copy_or_save(Editor& e, bool save) {
  log(e, std::string(save ? "save" : "copy") + " at revision " + std::to_string(e.document ? e.document->revision : 0));
}

void finish(Editor& e) { log(e, "finish"); }

}  // namespace nesk::studio::editor
