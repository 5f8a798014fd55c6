#include "core/export/clipboard.h"

#include <cstring>
#include <limits>

#include "core/export/byte_sink.h"
#include "core/export/png_encoder.h"

namespace nesk::core {
namespace {

// A movable global block that is freed unless the clipboard took it.
class GlobalBlock {
 public:
  GlobalBlock() = default;
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  ~GlobalBlock() {
    if (handle_ != nullptr) GlobalFree(handle_);
  }

  // `size` bytes written in place by `write`.
  template <class Write>
  Status fill(std::size_t size, Write&& write) {
    handle_ = GlobalAlloc(GMEM_MOVEABLE, size);
    if (handle_ == nullptr) return last_os_error();
    void* memory = GlobalLock(handle_);
    if (memory == nullptr) return last_os_error();
    write(static_cast<std::uint8_t*>(memory));
    GlobalUnlock(handle_);
    return {};
  }
  Status fill(std::span<const std::uint8_t> bytes) {
    return fill(bytes.size(), [&](std::uint8_t* memory) { std::memcpy(memory, bytes.data(), bytes.size()); });
  }

  HGLOBAL handle() const { return handle_; }
  void hand_over() { handle_ = nullptr; }

 private:
  HGLOBAL handle_ = nullptr;
};

// The CF_DIBV5 block's size, refused when its pixels do not fit the header's 32 bits.
Result<std::size_t> dibv5_size(const Bitmap& bitmap) {
  const std::uint64_t pixel_bytes = std::uint64_t{bitmap.width} * bitmap.height * 4;
  if (pixel_bytes > std::numeric_limits<std::uint32_t>::max()) {
    return Error{"out of range integral type conversion attempted", {}};
  }
  return static_cast<std::size_t>(sizeof(BITMAPV5HEADER) + pixel_bytes);
}

// Writes the block of dibv5_size bytes at `block`.
void write_dibv5(const Bitmap& bitmap, std::uint8_t* block) {
  const std::uint64_t pixel_bytes = std::uint64_t{bitmap.width} * bitmap.height * 4;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = static_cast<LONG>(bitmap.width);
  header.bV5Height = -static_cast<LONG>(bitmap.height);
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5SizeImage = static_cast<DWORD>(pixel_bytes);
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  header.bV5CSType = 0x73524742;  // LCS_sRGB
  header.bV5Intent = LCS_GM_IMAGES;

  std::memcpy(block, &header, sizeof header);
  std::uint8_t* out = block + sizeof header;
  const std::uint8_t* in = bitmap.pixels.data();
  for (std::uint64_t i = 0; i < pixel_bytes; i += 4) {
    out[i] = in[i + 2];
    out[i + 1] = in[i + 1];
    out[i + 2] = in[i];
    out[i + 3] = in[i + 3];
  }
}

}  // namespace

Result<std::vector<std::uint8_t>> dibv5_block(const Bitmap& bitmap) {
  const Result<std::size_t> size = dibv5_size(bitmap);
  if (!size) return size.error();
  std::vector<std::uint8_t> block(size.value());
  write_dibv5(bitmap, block.data());
  return block;
}

Status copy_to_clipboard(HWND owner, const Bitmap& bitmap, std::span<const std::uint8_t> png_given) {
  // Written straight into the clipboard's block: a 4K picture is 33 MB, better not copied twice.
  const Result<std::size_t> dib_size = dibv5_size(bitmap);
  if (!dib_size) return dib_size.error();
  GlobalBlock dib_block;
  if (Status s = dib_block.fill(dib_size.value(), [&](std::uint8_t* block) { write_dibv5(bitmap, block); }); !s) return s;

  VectorSink encoded;
  if (png_given.empty()) {
    if (Status s = encode_png(bitmap, encoded); !s) return s;
  }
  GlobalBlock png_block;
  if (Status s = png_block.fill(png_given.empty() ? std::span<const std::uint8_t>(encoded.bytes()) : png_given); !s) return s;

  const UINT png_format = RegisterClipboardFormatW(L"PNG");
  if (!OpenClipboard(owner)) return last_os_error();
  struct Closer {
    ~Closer() { CloseClipboard(); }
  } closer;
  if (!EmptyClipboard()) return last_os_error();
  if (SetClipboardData(CF_DIBV5, dib_block.handle()) == nullptr) return last_os_error();
  dib_block.hand_over();
  // Without the PNG form the copy still succeeds with the bitmap alone.
  if (png_format != 0 && SetClipboardData(png_format, png_block.handle()) != nullptr) png_block.hand_over();
  return {};
}

}  // namespace nesk::core
