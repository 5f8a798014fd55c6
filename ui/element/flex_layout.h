#pragma once

#include <optional>
#include <vector>

#include "ui/element/element_tree.h"
#include "ui/paint/frame_context.h"
#include "ui/text/text_measurer.h"

namespace nesk::ui {

// Places every node of a frame's tree: a small flexbox (row and column, wrap, gap, grow and
// shrink from a basis, min sizes, px and % lengths, border-box sizing) plus relative offsets
// and absolute positioning against the parent's padding box. Layout cannot fail: odd inputs
// give odd boxes, never errors.
class FlexLayout {
 public:
  FlexLayout(ElementTree& tree, TextMeasurer& measurer) : tree_(tree), measurer_(measurer) {}

  // Lays the root out in a window of this size (an auto width or height fills it), then runs
  // the after-layout hooks in tree order with the frame's context.
  void run(Size viewport, FrameContext& frame);

  // A length that is not known yet (auto, or a share of an unknown size) is nullopt.
  struct MaybeSize {
    std::optional<float> width;
    std::optional<float> height;
    bool operator==(const MaybeSize&) const = default;
  };

 private:
  // One in-flow child as its parent's flex pass placed it: border-box sizes along the parent's
  // main and cross axes, and the offset of its border box from the parent's content box.
  struct Item {
    int node = -1;
    float main = 0;
    float cross = 0;
    float main_pos = 0;
    float cross_pos = 0;
  };
  struct Arrangement {
    std::vector<Item> items;
    Size content;  // the extent the children cover, gaps included
  };
  // How measure() reads its width: room to fit in, the width to take, or none at all (the
  // narrowest the content can be, whatever width the node's style asks for).
  enum class WidthMode { Room, Exact, MinContent };
  struct CacheEntry {
    std::optional<float> width;
    WidthMode mode;
    MaybeSize containing;
    Size result;
  };

  Size measure(int node, std::optional<float> width, WidthMode mode, MaybeSize containing);
  Size measure_uncached(int node, std::optional<float> width, WidthMode mode, MaybeSize containing);
  Arrangement arrange(int node, std::optional<float> inner_width, std::optional<float> inner_height);
  void place(int node, Rect box, MaybeSize containing);
  void place_absolute(int node, Rect padding_box);

  ElementTree& tree_;
  TextMeasurer& measurer_;
  std::vector<std::vector<CacheEntry>> cache_;  // per node, for this run
};

}  // namespace nesk::ui
