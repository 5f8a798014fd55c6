#include "studio/design/silk/embedded_images.h"

#include <windows.h>

#include <string>
#include <utility>

#include "assets/image_resources.h"
#include "core/resource.h"
#include "studio/design/silk/end_program.h"
#include "ui/win32/wic_image_decoder.h"

namespace nesk::studio::design {
namespace {

// A picture the build put into the program cannot fail to decode unless the build is broken.
std::shared_ptr<const ui::PixelImage> decode_or_end(std::span<const std::uint8_t> bytes, std::string_view what) {
  core::Result<std::shared_ptr<const ui::PixelImage>> image = decode_embedded_image(bytes, what);
  if (!image) end_program(image.error());
  return std::move(image).value();
}

}  // namespace

std::span<const std::uint8_t> brand_image_bytes() {
  return core::program_resource(MAKEINTRESOURCEW(NESK_BRAND_IMAGE_ID));
}

std::span<const std::uint8_t> silk_material_bytes() {
  return core::program_resource(MAKEINTRESOURCEW(NESK_SILK_MATERIAL_ID));
}

std::shared_ptr<const ui::PixelImage> brand_image() {
  return decode_or_end(brand_image_bytes(), "embedded brand image");
}

std::shared_ptr<const ui::PixelImage> silk_material() {
  // A function-local static: the first caller decodes, racing callers wait, later calls just read.
  static const std::shared_ptr<const ui::PixelImage> material =
      decode_or_end(silk_material_bytes(), "built-in material");
  return material;
}

core::Result<std::shared_ptr<const ui::PixelImage>> decode_embedded_image(std::span<const std::uint8_t> bytes,
                                                                          std::string_view what) {
  core::Error error{std::string(what), {}};
  if (bytes.empty()) {
    error.causes.push_back("the program lacks this picture");
    return error;
  }
  // WIC's RGBA is byte order R, G, B, A: what the image path takes, so no channel swap.
  core::Result<core::Bitmap> pixels = ui::win32::decode_image_bytes(bytes);
  if (!pixels) {
    error.causes.push_back(pixels.error().message);
    error.causes.insert(error.causes.end(), pixels.error().causes.begin(), pixels.error().causes.end());
    return error;
  }
  return std::make_shared<const ui::PixelImage>(ui::PixelImage{ui::new_image_id(), std::move(pixels).value()});
}

}  // namespace nesk::studio::design
