#include "core/export/clipboard.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <optional>

#include "core/export/byte_sink.h"
#include "core/export/helper_threads.h"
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

  Status fill(std::span<const std::uint8_t> bytes) {
    handle_ = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (handle_ == nullptr) return last_os_error();
    void* memory = GlobalLock(handle_);
    if (memory == nullptr) return last_os_error();
    std::memcpy(memory, bytes.data(), bytes.size());
    GlobalUnlock(handle_);
    return {};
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

// Rows written per helper turn: about 1 MB of a 4K picture.
constexpr std::uint32_t kBandRows = 64;
// Helpers lent to the block; the PNG encode running meanwhile wants the others.
constexpr unsigned kBlockWriters = 3;

void write_dibv5_header(const Bitmap& bitmap, std::uint8_t* block) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = static_cast<LONG>(bitmap.width);
  header.bV5Height = -static_cast<LONG>(bitmap.height);
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5SizeImage = static_cast<DWORD>(std::uint64_t{bitmap.width} * bitmap.height * 4);
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  header.bV5CSType = 0x73524742;  // LCS_sRGB
  header.bV5Intent = LCS_GM_IMAGES;
  std::memcpy(block, &header, sizeof header);
}

// Rows [first, first + count) of the block of dibv5_size bytes at `block`, as BGRA.
void write_dibv5_rows(const Bitmap& bitmap, std::uint8_t* block, std::uint32_t first, std::uint32_t count) {
  const std::size_t row_bytes = std::size_t{bitmap.width} * 4;
  const std::size_t begin = first * row_bytes, end = begin + count * row_bytes;
  std::uint8_t* out = block + sizeof(BITMAPV5HEADER);
  const std::uint8_t* in = bitmap.pixels.data();
  for (std::size_t i = begin; i < end; i += 4) {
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
  write_dibv5_header(bitmap, block.data());
  write_dibv5_rows(bitmap, block.data(), 0, bitmap.height);
  return block;
}

struct DibBlock::Writing {
  explicit Writing(const Bitmap& b) : bitmap(b) {}
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;
  ~Writing() {
    if (writers) writers->join();
    if (memory != nullptr) GlobalUnlock(handle);
    if (handle != nullptr) GlobalFree(handle);
  }

  // Takes bands until none are left; the helpers and the waiting caller run it together.
  void write_bands() {
    for (std::uint32_t i; (i = next_band.fetch_add(1)) < bands;) {
      const std::uint32_t first = i * kBandRows;
      write_dibv5_rows(bitmap, memory, first, std::min(kBandRows, bitmap.height - first));
    }
  }

  // Every band written and the block unlocked, or why it could not be made.
  Status finish() {
    if (!status) return status;
    write_bands();
    writers->join();
    GlobalUnlock(handle);
    memory = nullptr;
    return status;
  }

  const Bitmap& bitmap;
  HGLOBAL handle = nullptr;
  std::uint8_t* memory = nullptr;
  Status status;
  std::atomic<std::uint32_t> next_band{0};
  std::uint32_t bands = 0;
  std::optional<HelperThreads::Group> writers;
};

DibBlock::DibBlock(const Bitmap& bitmap) : writing_(std::make_unique<Writing>(bitmap)) {
  Writing& w = *writing_;
  const Result<std::size_t> size = dibv5_size(bitmap);
  if (!size) {
    w.status = size.error();
    return;
  }
  w.handle = GlobalAlloc(GMEM_MOVEABLE, size.value());
  if (w.handle == nullptr) {
    w.status = last_os_error();
    return;
  }
  w.memory = static_cast<std::uint8_t*>(GlobalLock(w.handle));
  if (w.memory == nullptr) {
    w.status = last_os_error();
    return;
  }
  write_dibv5_header(bitmap, w.memory);
  w.bands = (bitmap.height + kBandRows - 1) / kBandRows;
  // Fresh pages cost a fault each on first touch; several threads take those faults at once.
  w.writers.emplace(HelperThreads::shared().start(std::min(kBlockWriters, w.bands), [&w] { w.write_bands(); }));
}

DibBlock::~DibBlock() = default;

Status copy_to_clipboard(HWND owner, const Bitmap& bitmap, std::span<const std::uint8_t> png_given, DibBlock* dib) {
  // Written straight into the clipboard's block (a 4K picture is 33 MB, better not copied twice)
  // while the PNG is encoded.
  std::optional<DibBlock> own_dib;
  if (dib == nullptr) dib = &own_dib.emplace(bitmap);
  DibBlock::Writing& dib_block = *dib->writing_;
  if (!dib_block.status) return dib_block.status;

  VectorSink encoded;
  if (png_given.empty()) {
    if (Status s = encode_png(bitmap, encoded); !s) return s;
  }
  GlobalBlock png_block;
  if (Status s = png_block.fill(png_given.empty() ? std::span<const std::uint8_t>(encoded.bytes()) : png_given); !s) return s;
  if (Status s = dib_block.finish(); !s) return s;

  const UINT png_format = RegisterClipboardFormatW(L"PNG");
  if (!OpenClipboard(owner)) return last_os_error();
  struct Closer {
    ~Closer() { CloseClipboard(); }
  } closer;
  if (!EmptyClipboard()) return last_os_error();
  if (SetClipboardData(CF_DIBV5, dib_block.handle) == nullptr) return last_os_error();
  dib_block.handle = nullptr;  // the clipboard's now
  // Without the PNG form the copy still succeeds with the bitmap alone.
  if (png_format != 0 && SetClipboardData(png_format, png_block.handle()) != nullptr) png_block.hand_over();
  return {};
}

}  // namespace nesk::core
