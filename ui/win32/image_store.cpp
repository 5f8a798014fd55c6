#include "ui/win32/image_store.h"

#include "ui/win32/bitmap_upload.h"

namespace nesk::ui::win32 {

ID2D1Bitmap* ImageStore::get(ID2D1RenderTarget* target, std::uint64_t id, const core::Bitmap& pixels) {
  if (auto found = textures_.find(id); found != textures_.end()) return found->second.get();
  if (auto released = released_.find(id); released != released_.end()) {
    released->second = frame_;
    return nullptr;
  }
  core::ComPtr<ID2D1Bitmap> uploaded = upload_bitmap(target, pixels);
  // A failed upload is tried again next frame: the target may be about to be made anew.
  if (!uploaded) return nullptr;
  return textures_.emplace(id, std::move(uploaded)).first->second.get();
}

void ImageStore::release(std::uint64_t id) {
  textures_.erase(id);
  released_.insert_or_assign(id, frame_);
}

void ImageStore::end_frame() {
  ++frame_;
  std::erase_if(released_, [this](const auto& item) { return frame_ - item.second > kFrames; });
}

}  // namespace nesk::ui::win32
