#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/annotation.h"
#include "core/document/geometry.h"

namespace nesk::core {

inline constexpr std::size_t UNDO_LIMIT = 64;

// The unit of undo and redo. Copying it copies point-list handles, not points.
struct DocumentState {
  std::vector<Annotation> annotations;  // paint order: the last is on top
  IntRect crop;                         // exported area; annotations paint only inside it

  bool operator==(const DocumentState&) const = default;
};

// The edited capture. The editor changes annotations and crop in place and then hands the state
// it had before to commit_state; the stacks change only through the history operations.
struct Document {
  std::vector<Annotation> annotations;
  IntRect crop;
  std::vector<DocumentState> undo_stack;  // oldest first, at most UNDO_LIMIT
  std::vector<DocumentState> redo_stack;  // most recently undone last
  std::shared_ptr<const Bitmap> image;    // shared with the desktop capture, never modified
  std::uint64_t revision = 0;             // +1 per recorded change, undo and redo
};

// The whole captured image, from the origin; empty without an image.
IntRect image_rect(const Document& document);

// A copy of the current state, to hand to commit_state after the edit.
DocumentState current_state(const Document& document);

// Records an edit whose state before was `before`; a state equal to the current one records
// nothing, keeping the redo stack and the revision.
void commit_state(Document& document, DocumentState before);

// Both return whether a state was restored.
bool undo_step(Document& document);
bool redo_step(Document& document);

}  // namespace nesk::core
