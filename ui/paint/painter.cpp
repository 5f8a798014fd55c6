#include "ui/paint/painter.h"

#include <algorithm>

#include "ui/svg/svg_icon_paint.h"

namespace nesk::ui {
namespace {

bool has_border(const Style& s) {
  const Edges& b = s.border_widths;
  return !s.border_color.transparent() && (b.top > 0 || b.right > 0 || b.bottom > 0 || b.left > 0);
}

// The corners of the box inside the border follow the border's inner edge.
Corners padding_radii(const Corners& radii, const Edges& w, Size size) {
  const auto less = [](float r, float a, float b) { return std::max(0.0f, r - std::max(a, b)); };
  return clamp_radii({less(radii.top_left, w.top, w.left), less(radii.top_right, w.top, w.right),
                      less(radii.bottom_right, w.bottom, w.right), less(radii.bottom_left, w.bottom, w.left)},
                     size);
}

class Painter {
 public:
  Painter(const ElementTree& tree, PaintedFrame& out, FrameContext& frame) : tree_(tree), out_(out), frame_(frame) {}

  void run() {
    if (tree_.size() == 0) return;
    paint_node(0, Rect{-kFar, -kFar, 2 * kFar, 2 * kFar}, false);
    // Overlays go last, above everything, clipped and faded by nothing around them: a popover
    // must not vanish inside the toolbar that anchors it.
    for (std::size_t k = 0; k < deferred_.size(); ++k) {
      paint_node(deferred_[k], Rect{-kFar, -kFar, 2 * kFar, 2 * kFar}, true);
    }
  }

 private:
  static constexpr float kFar = 1e9f;

  void paint_node(int index, Rect clip, bool in_overlay) {
    const Node& n = tree_.node(index);
    const Style& s = n.data->style;
    out_.paint_order.push_back(index);
    const bool faded = s.opacity < 1;
    if (faded) out_.list.push_back(PushOpacityCommand{std::max(0.0f, s.opacity)});

    const Corners radii = clamp_radii(s.radii, n.bounds.size());
    // The first shadow of the list lies on top, so the list is drawn from its end.
    for (auto it = s.shadows.rbegin(); it != s.shadows.rend(); ++it) {
      out_.list.push_back(ShadowCommand{n.bounds, radii, *it});
    }
    const bool filled = s.background && !s.background->transparent();
    if (filled || has_border(s)) {
      out_.list.push_back(QuadCommand{n.bounds, radii, filled ? s.background : std::nullopt, s.border_widths,
                                      s.border_color});
    }
    if (!n.is_text()) {
      const Rect hit = intersect(n.bounds, clip);
      if (!hit.empty()) out_.hitboxes.push_back({index, hit, n.data->blocks_pointer});
    }
    if (n.data->icon) paint_icon(*n.data->icon, inset(n.bounds, padding_and_border(s)), n.text.color, out_.list);
    if (n.data->paint) n.data->paint(n.bounds, out_.list, frame_);
    if (n.is_text()) {
      out_.list.push_back(
          TextCommand{inset(n.bounds, padding_and_border(s)), *n.data->text, n.text.font, n.text.color, n.text.wrap});
    }

    // Overflow is cut at the padding box, inside the border, as the border is the element's own;
    // a rounded box cuts it along its corners too.
    Rect child_clip = clip;
    if (s.overflow_hidden) {
      const Rect padding_box = inset(n.bounds, s.border_widths);
      child_clip = intersect(clip, padding_box);
      out_.list.push_back(PushClipCommand{padding_box, padding_radii(radii, s.border_widths, padding_box.size())});
    }
    for (int c : n.children) {
      if (tree_.node(c).data->overlay && !in_overlay) {
        deferred_.push_back(c);
      } else {
        paint_node(c, child_clip, in_overlay);
      }
    }
    if (s.overflow_hidden) out_.list.push_back(PopClipCommand{});
    if (faded) out_.list.push_back(PopOpacityCommand{});
  }

  const ElementTree& tree_;
  PaintedFrame& out_;
  FrameContext& frame_;
  std::vector<int> deferred_;
};

}  // namespace

PaintedFrame paint(const ElementTree& tree, FrameContext& frame) {
  PaintedFrame painted;
  Painter(tree, painted, frame).run();
  return painted;
}

}  // namespace nesk::ui
