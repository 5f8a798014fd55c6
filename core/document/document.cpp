#include "core/document/document.h"

#include <utility>

namespace nesk::core {

namespace {

bool is_current(const Document& document, const DocumentState& state) {
  return state.crop == document.crop && state.annotations == document.annotations;
}

// Swaps the current state with `state`: the old current state ends up in `state`.
void exchange_current(Document& document, DocumentState& state) {
  std::swap(document.annotations, state.annotations);
  std::swap(document.crop, state.crop);
}

// Moves the newest entry of `from` into the current state and the old current state onto `to`.
bool step(Document& document, std::vector<DocumentState>& from, std::vector<DocumentState>& to) {
  if (from.empty()) return false;
  DocumentState state = std::move(from.back());
  from.pop_back();
  exchange_current(document, state);
  to.push_back(std::move(state));
  ++document.revision;
  return true;
}

}  // namespace

IntRect image_rect(const Document& document) {
  return {0, 0, document.image ? document.image->width : 0, document.image ? document.image->height : 0};
}

DocumentState current_state(const Document& document) { return {document.annotations, document.crop}; }

void commit_state(Document& document, DocumentState before) {
  if (is_current(document, before)) return;
  if (document.undo_stack.size() >= UNDO_LIMIT) {
    document.undo_stack.erase(document.undo_stack.begin(),
                              document.undo_stack.begin() + (document.undo_stack.size() - UNDO_LIMIT + 1));
  }
  document.undo_stack.push_back(std::move(before));
  document.redo_stack.clear();
  ++document.revision;
}

bool undo_step(Document& document) { return step(document, document.undo_stack, document.redo_stack); }

// No limit here: every redo entry came from the undo stack, so the two together stay within it.
bool redo_step(Document& document) { return step(document, document.redo_stack, document.undo_stack); }

}  // namespace nesk::core
