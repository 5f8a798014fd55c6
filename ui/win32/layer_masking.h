#pragma once

#include <d2d1.h>

#include <optional>

namespace nesk::ui::win32 {

// Whether this system's Direct2D cuts a layer's contents to its geometric mask. Some systems
// accept layers and draw their contents unmasked, so it is tried once, on a small surface of the
// target about to draw, before a renderer relies on it.
class LayerMasking {
 public:
  bool works(ID2D1RenderTarget* owner);

 private:
  std::optional<bool> works_;
};

// The trial itself, on a compatible surface of `owner` read back through GDI: it needs no device
// of its own (a second device costs a start-up tens of megabytes and a long first frame). False
// also when anything on the way fails.
bool layers_mask(ID2D1RenderTarget* owner);

}  // namespace nesk::ui::win32
