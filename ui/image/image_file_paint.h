#pragma once

#include <filesystem>
#include <functional>

#include "ui/paint/display_list.h"
#include "ui/image/image_file_cache.h"
#include "ui/view/subscription.h"

namespace nesk::ui {

// Pictures from files in a view's paint step. Each is asked of the cache at the device size of
// its box, so it is decoded once at the size it is drawn and maps 1:1; give the box the
// picture's shape, as it is stretched over it. Nothing is painted while the decode runs, nor
// after it failed. Each finished decode asks for a redraw, which paints what became ready.
class ImageFilePainter {
 public:
  ImageFilePainter(ImageFileCache& cache, std::function<void()> redraw);

  void paint(const std::filesystem::path& path, const Rect& box, const Corners& radii, float scale,
             DisplayList& list);

 private:
  ImageFileCache& cache_;
  Subscription decoded_;
};

}  // namespace nesk::ui
