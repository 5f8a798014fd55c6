#pragma once

#include <d2d1.h>

#include <optional>

namespace nesk::ui::win32 {

// Whether this system's Direct2D cuts a layer's contents to its geometric mask. Some systems
// accept layers and draw their contents unmasked, so it is tried once, on a small software
// target that can be read, before a renderer relies on it.
class LayerMasking {
 public:
  explicit LayerMasking(ID2D1Factory* factory) : factory_(factory) {}

  bool works();

 private:
  ID2D1Factory* factory_;
  std::optional<bool> works_;
};

// The trial itself: false also when anything on the way fails.
bool layers_mask(ID2D1Factory* factory);

}  // namespace nesk::ui::win32
