#pragma once

#include <d2d1.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "core/document/geometry.h"
#include "core/com_ptr.h"

namespace nesk::ui::win32 {

// The images one render target has uploaded, by image id: each is uploaded the first time a
// frame draws it and kept until released, however many frames draw it.
class ImageStore {
 public:
  // A released id is refused until this many frames passed without naming it.
  static constexpr std::uint64_t kFrames = 3;

  // The id's bitmap, uploaded from `pixels` if this is its first use. Null once the id was
  // released (a frame built before the release may still name it) or if the upload failed.
  ID2D1Bitmap* get(ID2D1RenderTarget* target, std::uint64_t id, const core::Bitmap& pixels);

  // Frees the id's texture now, and for good: ids are never reused.
  void release(std::uint64_t id);

  // After each frame drawn. Frames built after a release never name the id, and a window only
  // draws its latest frame again, so a released id that frames stopped naming is forgotten.
  void end_frame();

  std::size_t live_textures() const { return textures_.size(); }
  std::size_t remembered_releases() const { return released_.size(); }

 private:
  std::unordered_map<std::uint64_t, core::ComPtr<ID2D1Bitmap>> textures_;
  // Released ids with the last frame that named them.
  std::unordered_map<std::uint64_t, std::uint64_t> released_;
  std::uint64_t frame_ = 0;
};

}  // namespace nesk::ui::win32
