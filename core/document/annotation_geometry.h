#pragma once

#include <string_view>
#include <utility>

#include "core/document/annotation.h"
#include "core/document/geometry.h"

namespace nesk::core {

// Measures UTF-8 text at a font size: (width, height) in pixels. Handed in so that geometry does
// not depend on the font; a null measure counts every text as (0, 0).
using MeasureText = std::pair<float, float> (*)(std::string_view utf8, float size);

// The box the annotation's geometry occupies; selection frame and handles go around it.
IntRect annotation_bounds(const Annotation& annotation, MeasureText measure);

// Every pixel the annotation's painting can change lies inside it.
IntRect paint_bounds(const Annotation& annotation, MeasureText measure);

// Whether the point (x, y) picks the annotation: strokes and segments near their line, every
// other kind anywhere inside its grown paint bounds. A NaN point picks nothing.
bool hit_test(const Annotation& annotation, float x, float y, float tolerance, MeasureText measure);

// Maps the annotation from its annotation_bounds onto target (resize).
void fit_annotation(Annotation& annotation, IntRect target, MeasureText measure);

// Moves the annotation by (dx, dy).
void translate_annotation(Annotation& annotation, float dx, float dy);

// The point to store as the annotation's second point while it is drawn: with shift a square for
// boxes and a 45-degree snap for segments, otherwise only kept inside bounds.
Point constrain_point(const Annotation& annotation, float x, float y, IntRect bounds, bool shift);

}  // namespace nesk::core
