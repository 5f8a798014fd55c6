#include "ui/win32/renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ui/image/glass_backdrop.h"
#include "ui/win32/bitmap_upload.h"
#include "ui/win32/hresult.h"
#include "ui/win32/layer_masking.h"

namespace nesk::ui::win32 {
namespace {

struct Radius {
  float x = 0;
  float y = 0;
};

// Clockwise from the top left, as Corners.
struct CornerRadii {
  Radius corner[4];
};

D2D1_RECT_F rect_f(const Rect& r) { return D2D1::RectF(r.x, r.y, r.right(), r.bottom()); }
D2D1_POINT_2F point_f(Point p) { return D2D1::Point2F(p.x, p.y); }

// A quarter ellipse from `from` to `to` turning round the box's `corner`, as one cubic
// Bézier: arc segments are not drawn as arcs on every system, curves are.
void add_corner(ID2D1GeometrySink* sink, D2D1_POINT_2F from, D2D1_POINT_2F corner, D2D1_POINT_2F to) {
  if ((from.x == corner.x && from.y == corner.y) || (to.x == corner.x && to.y == corner.y)) {
    sink->AddLine(to);
    return;
  }
  // The control points lie on the tangents, this share of the radius from the ends.
  constexpr float k = 0.5522848f;
  const D2D1_POINT_2F c1{from.x + (corner.x - from.x) * k, from.y + (corner.y - from.y) * k};
  const D2D1_POINT_2F c2{to.x + (corner.x - to.x) * k, to.y + (corner.y - to.y) * k};
  sink->AddBezier(D2D1::BezierSegment(c1, c2, to));
}

void add_rounded_rect(ID2D1GeometrySink* sink, const Rect& r, const CornerRadii& radii) {
  const Radius tl = radii.corner[0], tr = radii.corner[1], br = radii.corner[2], bl = radii.corner[3];
  const auto p = [](float x, float y) { return D2D1::Point2F(x, y); };
  sink->BeginFigure(p(r.x + tl.x, r.y), D2D1_FIGURE_BEGIN_FILLED);
  sink->AddLine(p(r.right() - tr.x, r.y));
  add_corner(sink, p(r.right() - tr.x, r.y), p(r.right(), r.y), p(r.right(), r.y + tr.y));
  sink->AddLine(p(r.right(), r.bottom() - br.y));
  add_corner(sink, p(r.right(), r.bottom() - br.y), p(r.right(), r.bottom()), p(r.right() - br.x, r.bottom()));
  sink->AddLine(p(r.x + bl.x, r.bottom()));
  add_corner(sink, p(r.x + bl.x, r.bottom()), p(r.x, r.bottom()), p(r.x, r.bottom() - bl.y));
  sink->AddLine(p(r.x, r.y + tl.y));
  add_corner(sink, p(r.x, r.y + tl.y), p(r.x, r.y), p(r.x + tl.x, r.y));
  sink->EndFigure(D2D1_FIGURE_END_CLOSED);
}

CornerRadii outer_radii(const Corners& c) {
  return {{{c.top_left, c.top_left}, {c.top_right, c.top_right}, {c.bottom_right, c.bottom_right},
           {c.bottom_left, c.bottom_left}}};
}

// The border's inner edge curves with the outer one, each radius less the widths beside it.
CornerRadii inner_radii(const Corners& c, const Edges& w) {
  const auto less = [](float r, float width) { return std::max(0.0f, r - width); };
  return {{{less(c.top_left, w.left), less(c.top_left, w.top)},
           {less(c.top_right, w.right), less(c.top_right, w.top)},
           {less(c.bottom_right, w.right), less(c.bottom_right, w.bottom)},
           {less(c.bottom_left, w.left), less(c.bottom_left, w.bottom)}}};
}

bool any_border(const Edges& w) { return w.top > 0 || w.right > 0 || w.bottom > 0 || w.left > 0; }

// The state of one replay: the brush, the opacity of the groups around the current command, the
// target drawn to (the frame's, or a rounded clip's surface) and the clips to undo at the end of
// an unbalanced list.
class Replay {
 public:
  Replay(ID2D1Factory* factory, ID2D1RenderTarget* target, float scale, ID2D1SolidColorBrush* brush,
         TextSystem& text, ID2D1StrokeStyle* round_stroke, FrameCache<core::ComPtr<ID2D1PathGeometry>>& shapes,
         ShadowCache& shadow_masks, GlassCache& glass, TargetBitmaps& bitmaps, LayerMasking& layers)
      : factory_(factory),
        owner_(target),
        target_(target),
        scale_(scale),
        brush_(brush),
        text_(text),
        round_stroke_(round_stroke),
        shapes_(shapes),
        shadow_masks_(shadow_masks),
        glass_(glass),
        bitmaps_(bitmaps),
        layers_(layers) {}

  ~Replay() {
    while (!clips_.empty()) pop_clip();
  }

  void operator()(const QuadCommand& c) {
    const bool border = any_border(c.border_widths) && !c.border_color.transparent();
    if (c.radii == Corners{}) {
      if (c.background && set_color(*c.background)) target_->FillRectangle(rect_f(c.bounds), brush_);
      if (border && set_color(c.border_color)) square_border(c.bounds, c.border_widths);
      return;
    }
    // Shapes are made at the origin and moved into place, so that every box of one size and
    // shape (a list of buttons) shares one geometry, kept from frame to frame.
    set_transform(D2D1::Matrix3x2F::Translation(c.bounds.x, c.bounds.y) * D2D1::Matrix3x2F::Scale(scale_, scale_));
    if (c.background && set_color(*c.background)) {
      if (ID2D1PathGeometry* shape = shared_shape(c.bounds.size(), c.radii, nullptr)) {
        target_->FillGeometry(shape, brush_);
      }
    }
    if (border && set_color(c.border_color)) {
      if (ID2D1PathGeometry* ring = shared_shape(c.bounds.size(), c.radii, &c.border_widths)) {
        target_->FillGeometry(ring, brush_);
      }
    }
    set_transform(D2D1::Matrix3x2F::Scale(scale_, scale_));
  }

  // Shadows are blurred on the CPU, Direct2D's blur being missing on some systems, in device
  // pixels so that they are drawn 1:1 with nothing resampled.
  void operator()(const ShadowCommand& c) {
    const Rgba color = to_rgba(c.shadow.color);
    if (!(color.a * opacity() > 0) || c.bounds.empty()) return;
    const ShadowShape shape{
        static_cast<std::uint32_t>(std::lround(c.bounds.width * scale_)),
        static_cast<std::uint32_t>(std::lround(c.bounds.height * scale_)),
        // The mask rounds its corners alike; the largest radius keeps the shadow inside the box's.
        std::max({c.radii.top_left, c.radii.top_right, c.radii.bottom_right, c.radii.bottom_left}) * scale_,
        c.shadow.blur * scale_,
        c.shadow.spread * scale_,
    };
    if (shape.width == 0 || shape.height == 0) return;
    std::string key;
    for (float v : {static_cast<float>(shape.width), static_cast<float>(shape.height), shape.radius, shape.blur,
                    shape.spread, color.r, color.g, color.b, color.a}) {
      key += std::to_string(v) + ' ';
    }
    core::ComPtr<ID2D1Bitmap>* bitmap = bitmaps_.shadows.find(key);
    if (bitmap == nullptr) {
      const std::shared_ptr<const ShadowMask> mask = shadow_masks_.get(shape);
      core::ComPtr<ID2D1Bitmap> uploaded = upload_bitmap(owner_, tint_shadow(*mask, color));
      if (!uploaded) return;
      bitmap = &bitmaps_.shadows.put(key, std::move(uploaded));
    }
    // The mask's margin follows from its size, so a bitmap found in the cache needs no mask.
    const D2D1_SIZE_U size = (*bitmap)->GetPixelSize();
    const auto margin = static_cast<float>((size.width - shape.width) / 2);
    const float x = std::round((c.bounds.x + c.shadow.offset.x) * scale_) - margin;
    const float y = std::round((c.bounds.y + c.shadow.offset.y) * scale_) - margin;
    set_transform(D2D1::Matrix3x2F::Identity());
    target_->DrawBitmap(bitmap->get(), D2D1::RectF(x, y, x + static_cast<float>(size.width), y + static_cast<float>(size.height)),
                        opacity(), D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    set_transform(D2D1::Matrix3x2F::Scale(scale_, scale_));
  }

  void operator()(const ImageCommand& c) {
    if (!c.pixels || c.bounds.empty() || !(opacity() > 0)) return;
    ID2D1Bitmap* bitmap = bitmaps_.images.get(owner_, c.id, *c.pixels);
    if (bitmap == nullptr) return;
    const D2D1_SIZE_U pixels = bitmap->GetPixelSize();
    const Rect source = c.source.empty() ? Rect{0, 0, static_cast<float>(pixels.width), static_cast<float>(pixels.height)}
                                         : c.source;
    // Drawn in device pixels: an image as large there as its source maps 1:1 from whole pixels,
    // so nothing is resampled and nothing blurs at any scale. Other images have their edges
    // snapped to whole device pixels, so neighbouring tiles meet without a hairline between.
    Rect device{c.bounds.x * scale_, c.bounds.y * scale_, c.bounds.width * scale_, c.bounds.height * scale_};
    const bool exact = std::fabs(device.width - source.width) < 0.01f && std::fabs(device.height - source.height) < 0.01f;
    if (exact) {
      device = {std::round(device.x), std::round(device.y), source.width, source.height};
    } else {
      const float left = std::round(device.x), top = std::round(device.y);
      device = {left, top, std::round(device.right()) - left, std::round(device.bottom()) - top};
      if (device.empty()) return;
    }
    const bool nearest = exact || c.sampling == ImageSampling::Pixelated;
    set_transform(D2D1::Matrix3x2F::Identity());
    if (c.radii == Corners{}) {
      const D2D1_RECT_F from = rect_f(source);
      target_->DrawBitmap(bitmap, rect_f(device), opacity(),
                          nearest ? D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR : D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                          &from);
    } else {
      rounded_image(bitmap, c.bounds, device, source, c.radii, nearest);
    }
    set_transform(D2D1::Matrix3x2F::Scale(scale_, scale_));
  }

  // Glass is blurred on the CPU for the same reason as shadows, over the device rectangle its
  // bounds round to, and drawn there 1:1. Its rounded corners are in its alpha: what was drawn
  // under it shows through them.
  void operator()(const GlassCommand& c) {
    const GlassBackdrop& under = c.backdrop;
    if (!under.pixels || !(opacity() > 0)) return;
    const long left = std::lround(c.bounds.x * scale_);
    const long top = std::lround(c.bounds.y * scale_);
    const long right = std::lround(c.bounds.right() * scale_);
    const long bottom = std::lround(c.bounds.bottom() * scale_);
    if (right <= left || bottom <= top) return;
    const core::IntRect rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                             static_cast<std::uint32_t>(right - left), static_cast<std::uint32_t>(bottom - top)};
    const GlassKey key{under.revision, rect, glass_look(c.params, c.corner_radius, scale_)};
    const core::IntRect extent{under.x, under.y, under.pixels->width, under.pixels->height};
    const std::shared_ptr<const PixelImage> glass = glass_.get(
        key,
        [&under](const core::IntRect& area) {
          return cut_backdrop(*under.pixels, {area.x - under.x, area.y - under.y, area.width, area.height});
        },
        extent);
    if (glass->pixels.width == 0 || glass->pixels.height == 0) return;
    const std::string id = std::to_string(glass->id);
    core::ComPtr<ID2D1Bitmap>* bitmap = bitmaps_.glass.find(id);
    if (bitmap == nullptr) {
      core::ComPtr<ID2D1Bitmap> uploaded = upload_bitmap(owner_, glass->pixels);
      if (!uploaded) return;
      bitmap = &bitmaps_.glass.put(id, std::move(uploaded));
    }
    set_transform(D2D1::Matrix3x2F::Identity());
    target_->DrawBitmap(bitmap->get(),
                        D2D1::RectF(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                                    static_cast<float>(bottom)),
                        opacity(), D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    set_transform(D2D1::Matrix3x2F::Scale(scale_, scale_));
  }

  void operator()(const FillRectCommand& c) {
    if (set_color(c.color)) target_->FillRectangle(rect_f(c.bounds), brush_);
  }

  void operator()(const PushClipCommand& c) {
    if (c.radii == Corners{} || c.bounds.empty()) {
      push_axis_clip(c.bounds);
    } else if (layers_.works(owner_)) {
      push_layer(c.bounds, c.radii);
    } else {
      push_surface(c.bounds, c.radii);
    }
  }
  void operator()(const PopClipCommand&) {
    if (!clips_.empty()) pop_clip();
  }

  void operator()(const PushOpacityCommand& c) {
    opacity_.push_back(opacity() * std::clamp(c.opacity, 0.0f, 1.0f));
  }
  void operator()(const PopOpacityCommand&) {
    if (!opacity_.empty()) opacity_.pop_back();
  }

  void operator()(const TextCommand& c) {
    if (c.text.empty() || !set_color(c.color)) return;
    core::ComPtr<IDWriteTextLayout> layout = text_.layout(c.text, c.font, c.wrap, c.bounds.width);
    if (!layout) return;
    target_->DrawTextLayout(D2D1::Point2F(c.bounds.x, c.bounds.y), layout.get(), brush_,
                            D2D1_DRAW_TEXT_OPTIONS_NONE);
  }

  void operator()(const PathCommand& c) {
    const bool fill = c.fill && !c.fill->transparent();
    const bool stroke = c.stroke_width > 0 && !c.stroke.transparent();
    if (c.verbs.empty() || (!fill && !stroke)) return;
    core::ComPtr<ID2D1PathGeometry> path = path_geometry(c.verbs);
    if (!path) return;
    if (fill && set_color(*c.fill)) target_->FillGeometry(path.get(), brush_);
    if (stroke && set_color(c.stroke)) target_->DrawGeometry(path.get(), brush_, c.stroke_width, round_stroke_);
  }

 private:
  // A pushed clip and how to undo it. A surface clip remembers what was drawn to before it, the
  // rounded box and where the surface's top left lies in the frame's device pixels.
  struct Clip {
    enum class Kind { Axis, Layer, Surface };
    Kind kind = Kind::Axis;
    ID2D1BitmapRenderTarget* surface = nullptr;
    ID2D1RenderTarget* under = nullptr;
    D2D1_POINT_2F under_origin{0, 0};
    D2D1_POINT_2F origin{0, 0};
    Rect bounds;
    Corners radii;
  };

  float opacity() const { return opacity_.empty() ? 1.0f : opacity_.back(); }

  // Transforms are given in the frame's device pixels; a surface starts at `origin_` of them.
  void set_transform(const D2D1::Matrix3x2F& m) {
    target_->SetTransform(m * D2D1::Matrix3x2F::Translation(-origin_.x, -origin_.y));
  }

  void push_axis_clip(const Rect& bounds) {
    target_->PushAxisAlignedClip(rect_f(bounds), D2D1_ANTIALIAS_MODE_ALIASED);
    clips_.push_back({});
  }

  void push_layer(const Rect& bounds, const Corners& radii) {
    ID2D1PathGeometry* shape = shared_shape(bounds.size(), radii, nullptr);
    if (shape == nullptr) return push_axis_clip(bounds);
    target_->PushLayer(D2D1::LayerParameters(rect_f(bounds), shape, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
                                             D2D1::Matrix3x2F::Translation(bounds.x, bounds.y)),
                       nullptr);
    Clip layer;
    layer.kind = Clip::Kind::Layer;
    clips_.push_back(layer);
  }

  // Where layers do not mask, the contents are drawn on a surface over the device pixels the box
  // touches, and laid down through the rounded shape when the clip is popped.
  void push_surface(const Rect& bounds, const Corners& radii) {
    const Rect device{bounds.x * scale_, bounds.y * scale_, bounds.width * scale_, bounds.height * scale_};
    const D2D1_SIZE_U size = target_->GetPixelSize();
    const float left = std::max(std::floor(device.x), origin_.x);
    const float top = std::max(std::floor(device.y), origin_.y);
    const float right = std::min(std::ceil(device.right()), origin_.x + static_cast<float>(size.width));
    const float bottom = std::min(std::ceil(device.bottom()), origin_.y + static_cast<float>(size.height));
    ID2D1BitmapRenderTarget* surface =
        right > left && bottom > top
            ? bitmaps_.clip_surfaces.get(owner_, surfaces_, static_cast<std::uint32_t>(right - left),
                                         static_cast<std::uint32_t>(bottom - top))
            : nullptr;
    // Nothing of it shows, or no surface: the box cut square is the nearest.
    if (surface == nullptr) return push_axis_clip(bounds);
    // An earlier clip at this depth laid this surface down this frame: that drawing must take
    // its pixels before they are drawn over. Only then: a flush makes the system finish all it
    // has queued, which before a window's first frame shows is most of the start-up's drawing.
    if (laid_down_.size() > surfaces_ && laid_down_[surfaces_]) {
      target_->Flush();
      laid_down_[surfaces_] = false;
    }
    surface->BeginDraw();
    surface->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
    surface->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    surface->SetTransform(D2D1::Matrix3x2F::Identity());
    surface->PushAxisAlignedClip(D2D1::RectF(0, 0, right - left, bottom - top), D2D1_ANTIALIAS_MODE_ALIASED);
    surface->Clear(D2D1::ColorF(0, 0, 0, 0));
    clips_.push_back({Clip::Kind::Surface, surface, target_, origin_, {left, top}, bounds, radii});
    target_ = surface;
    origin_ = {left, top};
    ++surfaces_;
    set_transform(D2D1::Matrix3x2F::Scale(scale_, scale_));
  }

  void pop_clip() {
    const Clip clip = clips_.back();
    clips_.pop_back();
    switch (clip.kind) {
      case Clip::Kind::Axis:
        target_->PopAxisAlignedClip();
        break;
      case Clip::Kind::Layer:
        target_->PopLayer();
        break;
      case Clip::Kind::Surface:
        lay_down_surface(clip);
        break;
    }
  }

  void lay_down_surface(const Clip& clip) {
    clip.surface->PopAxisAlignedClip();
    const HRESULT drawn = clip.surface->EndDraw();
    target_ = clip.under;
    origin_ = clip.under_origin;
    --surfaces_;
    core::ComPtr<ID2D1Bitmap> pixels;
    core::ComPtr<ID2D1BitmapBrush> brush;
    ID2D1PathGeometry* shape = shared_shape(clip.bounds.size(), clip.radii, nullptr);
    if (SUCCEEDED(drawn) && shape != nullptr && SUCCEEDED(clip.surface->GetBitmap(pixels.put())) &&
        SUCCEEDED(target_->CreateBitmapBrush(pixels.get(), brush.put()))) {
      // The shape is placed as a quad of the same box would be, so that it covers the same device
      // pixels as the box's own background; the brush puts the surface's pixels back where they
      // were drawn, whole pixels apart, so nothing is resampled.
      brush->SetInterpolationMode(D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
      brush->SetTransform(D2D1::Matrix3x2F::Translation(clip.origin.x, clip.origin.y) *
                          D2D1::Matrix3x2F::Scale(1 / scale_, 1 / scale_) *
                          D2D1::Matrix3x2F::Translation(-clip.bounds.x, -clip.bounds.y));
      set_transform(D2D1::Matrix3x2F::Translation(clip.bounds.x, clip.bounds.y) * D2D1::Matrix3x2F::Scale(scale_, scale_));
      target_->FillGeometry(shape, brush.get());
      if (laid_down_.size() <= surfaces_) laid_down_.resize(surfaces_ + 1);
      laid_down_[surfaces_] = true;
    }
    set_transform(D2D1::Matrix3x2F::Scale(scale_, scale_));
  }

  // False when nothing would show.
  bool set_color(const Hsla& color) {
    const Rgba c = to_rgba(color);
    const float alpha = c.a * opacity();
    if (!(alpha > 0)) return false;
    brush_->SetColor(D2D1::ColorF(c.r, c.g, c.b, alpha));
    return true;
  }

  // Layers do not mask everywhere, so the shape is filled with the image as its brush instead.
  // The shape is placed as a quad of the same box would be, on the box's own bounds rather than
  // the snapped pixels the image maps to: without anti-aliasing the two curves would cover
  // different pixels at fractional scales, and a background drawn under the image with the same
  // corners would show as a dark speck beside them.
  void rounded_image(ID2D1Bitmap* bitmap, const Rect& bounds, const Rect& device, const Rect& source,
                     const Corners& radii, bool nearest) {
    core::ComPtr<ID2D1BitmapBrush> brush;
    if (FAILED(target_->CreateBitmapBrush(bitmap, brush.put()))) return;
    brush->SetInterpolationMode(nearest ? D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR
                                        : D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    brush->SetOpacity(opacity());
    // The shape sits at the origin; the brush maps the source's pixels onto the device rectangle.
    brush->SetTransform(D2D1::Matrix3x2F::Translation(-source.x, -source.y) *
                        D2D1::Matrix3x2F::Scale(device.width / source.width, device.height / source.height) *
                        D2D1::Matrix3x2F::Translation(device.x, device.y) *
                        D2D1::Matrix3x2F::Scale(1 / scale_, 1 / scale_) *
                        D2D1::Matrix3x2F::Translation(-bounds.x, -bounds.y));
    ID2D1PathGeometry* shape = shared_shape(bounds.size(), radii, nullptr);
    if (shape == nullptr) return;
    set_transform(D2D1::Matrix3x2F::Translation(bounds.x, bounds.y) * D2D1::Matrix3x2F::Scale(scale_, scale_));
    target_->FillGeometry(shape, brush.get());
  }

  void square_border(const Rect& r, const Edges& w) {
    const float middle = std::max(0.0f, r.height - w.top - w.bottom);
    const Rect sides[] = {{r.x, r.y, r.width, w.top},
                          {r.x, r.bottom() - w.bottom, r.width, w.bottom},
                          {r.x, r.y + w.top, w.left, middle},
                          {r.right() - w.right, r.y + w.top, w.right, middle}};
    for (const Rect& side : sides) {
      if (!side.empty()) target_->FillRectangle(rect_f(side), brush_);
    }
  }

  ID2D1PathGeometry* shared_shape(Size size, const Corners& radii, const Edges* border) {
    std::string key;
    for (float v : {size.width, size.height, radii.top_left, radii.top_right, radii.bottom_right, radii.bottom_left}) {
      key += std::to_string(v) + ' ';
    }
    if (border != nullptr) {
      for (float v : {border->top, border->right, border->bottom, border->left}) key += std::to_string(v) + ' ';
    }
    if (core::ComPtr<ID2D1PathGeometry>* known = shapes_.find(key)) return known->get();
    core::ComPtr<ID2D1PathGeometry> made = geometry(Rect{0, 0, size.width, size.height}, radii, border);
    if (!made) return nullptr;
    return shapes_.put(std::move(key), std::move(made)).get();
  }

  // The rounded box, or with `border` the ring between it and its inner edge (alternate filling
  // leaves the inside out).
  core::ComPtr<ID2D1PathGeometry> geometry(const Rect& bounds, const Corners& radii, const Edges* border) {
    core::ComPtr<ID2D1PathGeometry> path;
    core::ComPtr<ID2D1GeometrySink> sink;
    if (FAILED(factory_->CreatePathGeometry(path.put())) || FAILED(path->Open(sink.put()))) return nullptr;
    sink->SetFillMode(D2D1_FILL_MODE_ALTERNATE);
    add_rounded_rect(sink.get(), bounds, outer_radii(radii));
    if (border != nullptr) {
      const Rect inner = inset(bounds, *border);
      if (!inner.empty()) add_rounded_rect(sink.get(), inner, inner_radii(radii, *border));
    }
    if (FAILED(sink->Close())) return nullptr;
    return path;
  }

  core::ComPtr<ID2D1PathGeometry> path_geometry(const std::vector<PathVerb>& verbs) {
    core::ComPtr<ID2D1PathGeometry> path;
    core::ComPtr<ID2D1GeometrySink> sink;
    if (FAILED(factory_->CreatePathGeometry(path.put())) || FAILED(path->Open(sink.put()))) return nullptr;
    sink->SetFillMode(D2D1_FILL_MODE_WINDING);
    bool open = false;
    for (const PathVerb& verb : verbs) {
      switch (verb.kind) {
        case PathVerb::Kind::MoveTo:
          if (open) sink->EndFigure(D2D1_FIGURE_END_OPEN);
          sink->BeginFigure(point_f(verb.points[0]), D2D1_FIGURE_BEGIN_FILLED);
          open = true;
          break;
        case PathVerb::Kind::LineTo:
          if (open) sink->AddLine(point_f(verb.points[0]));
          break;
        case PathVerb::Kind::CubicTo:
          if (open) {
            sink->AddBezier(
                D2D1::BezierSegment(point_f(verb.points[0]), point_f(verb.points[1]), point_f(verb.points[2])));
          }
          break;
        case PathVerb::Kind::Close:
          if (open) sink->EndFigure(D2D1_FIGURE_END_CLOSED);
          open = false;
          break;
      }
    }
    if (open) sink->EndFigure(D2D1_FIGURE_END_OPEN);
    if (FAILED(sink->Close())) return nullptr;
    return path;
  }

  ID2D1Factory* factory_;
  // The frame's target, which bitmaps are uploaded to, and the one drawn to now.
  ID2D1RenderTarget* owner_;
  ID2D1RenderTarget* target_;
  D2D1_POINT_2F origin_{0, 0};
  float scale_;
  ID2D1SolidColorBrush* brush_;
  TextSystem& text_;
  ID2D1StrokeStyle* round_stroke_;
  FrameCache<core::ComPtr<ID2D1PathGeometry>>& shapes_;
  ShadowCache& shadow_masks_;
  GlassCache& glass_;
  TargetBitmaps& bitmaps_;
  LayerMasking& layers_;
  std::vector<float> opacity_;
  std::vector<Clip> clips_;
  std::size_t surfaces_ = 0;  // surface clips open, the depth of the next one
  std::vector<bool> laid_down_;  // by depth: laid down, and not flushed since
};

}  // namespace

Renderer::Renderer(core::ComPtr<ID2D1Factory> factory, TextSystem& text)
    : factory_(std::move(factory)), text_(text) {
  const D2D1_STROKE_STYLE_PROPERTIES round = D2D1::StrokeStyleProperties(
      D2D1_CAP_STYLE_ROUND, D2D1_CAP_STYLE_ROUND, D2D1_CAP_STYLE_ROUND, D2D1_LINE_JOIN_ROUND);
  // Without the style strokes fall back to flat caps and mitre joins.
  factory_->CreateStrokeStyle(round, nullptr, 0, round_stroke_.put());
}

core::Status Renderer::render(ID2D1RenderTarget* target, TargetBitmaps& bitmaps, const DisplayList& list, float scale,
                              Rgba clear) {
  core::ComPtr<ID2D1SolidColorBrush> brush;
  HRESULT hr = target->CreateSolidColorBrush(D2D1::ColorF(0, 0, 0, 1), brush.put());
  if (FAILED(hr)) return hresult_error("creating a brush", hr);
  target->BeginDraw();
  // Grey-scale text: ClearType needs an opaque target and differs by machine settings.
  target->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
  target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  target->SetTransform(D2D1::Matrix3x2F::Scale(scale, scale));
  target->Clear(D2D1::ColorF(clear.r, clear.g, clear.b, clear.a));
  {
    Replay replay(factory_.get(), target, scale, brush.get(), text_, round_stroke_.get(), shapes_, shadow_masks_,
                  glass_, bitmaps, layers_);
    for (const DrawCommand& command : list) std::visit(replay, command);
  }
  hr = target->EndDraw();
  text_.end_frame();
  shapes_.end_frame();
  bitmaps.shadows.end_frame();
  bitmaps.glass.end_frame();
  bitmaps.images.end_frame();
  bitmaps.clip_surfaces.end_frame();
  if (FAILED(hr)) return hresult_error("drawing a frame", hr);
  return {};
}

}  // namespace nesk::ui::win32
