#pragma once

#include <cstdint>

#include "core/document/geometry.h"

namespace nesk::ui {

// A straight-alpha picture as the window's image store takes it. The id names these pixels for
// the whole process: a renderer uploads each id once and frees its texture when told to, so two
// images never share an id even if their pixels are equal.
struct PixelImage {
  std::uint64_t id = 0;
  core::Bitmap pixels;
};

// A fresh id, never 0, from a counter shared by every thread.
std::uint64_t new_image_id();

}  // namespace nesk::ui
