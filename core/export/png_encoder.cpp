#include "core/export/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "core/export/helper_threads.h"
#include "core/export/png_filters.h"

namespace nesk::core {
namespace {

// Whole chunk blocks stay under 256 KiB: the heap hands such blocks back on the next save,
// where bigger ones would be fresh pages that cost a fault each on first touch.
constexpr std::size_t kChunkBlock = 128 * 1024;
constexpr std::size_t kChunkHead = 8;  // length and type
constexpr std::size_t kCrcBytes = 4;
constexpr std::size_t kAdlerBytes = 4;  // room kept in every block for the stream's closing checksum
// Filtered rows go to deflate in runs about this long: few calls even for narrow pictures.
constexpr std::size_t kFeedBytes = 64 * 1024;
// Each band restarts the deflate window; below this the loss in size outweighs the parallelism.
constexpr std::size_t kMinBandBytes = 512 * 1024;
constexpr unsigned kMaxThreads = 8;
// More bands than threads so a thread that drew easy rows takes another band.
constexpr std::size_t kBandsPerThread = 4;

void put_u32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

Status write_chunk(ByteSink& sink, const char type[4], std::span<const std::uint8_t> data) {
  std::uint8_t head[8];
  put_u32(head, static_cast<std::uint32_t>(data.size()));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  // zlib answers its initial value for a null pointer, and an empty span's data() may be null.
  if (!data.empty()) crc = crc32_z(crc, data.data(), data.size());
  std::uint8_t tail[4];
  put_u32(tail, static_cast<std::uint32_t>(crc));
  if (Status s = sink.write(head); !s) return s;
  if (Status s = sink.write(data); !s) return s;
  return sink.write(tail);
}

// One IDAT chunk built in place: head, deflate output, then its CRC.
struct Chunk {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t capacity = 0;
  std::size_t size = kChunkHead;

  std::size_t data_end() const { return capacity - kCrcBytes - kAdlerBytes; }

  void close() {
    const std::size_t data = size - kChunkHead;
    put_u32(bytes.get(), static_cast<std::uint32_t>(data));
    std::memcpy(bytes.get() + 4, "IDAT", 4);
    put_u32(bytes.get() + size, static_cast<std::uint32_t>(crc32_z(0, bytes.get() + 4, data + 4)));
    size += kCrcBytes;
  }
};

// A run of rows deflated on its own: it starts with an empty window and ends on a byte
// boundary, so the bands' outputs simply follow one another in the zlib stream.
struct Band {
  std::uint32_t first_row = 0;
  std::uint32_t rows = 0;
  std::vector<Chunk> chunks;
  uLong adler = 1;  // of this band's filtered bytes
  std::size_t filtered_bytes = 0;
  Status status = Error{"could not start the PNG compressor", {}};
};

class BandCompressor {
 public:
  BandCompressor() {
    started_ = deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~BandCompressor() {
    if (started_) deflateEnd(&stream_);
  }
  BandCompressor(const BandCompressor&) = delete;
  BandCompressor& operator=(const BandCompressor&) = delete;

  bool started() const { return started_; }

  // The first band carries the zlib header, the last one finishes the stream and keeps its
  // final chunk open for the checksum.
  Status compress(const Bitmap& bitmap, Band& band, bool first, bool last) {
    if (deflateReset(&stream_) != Z_OK) return Error{"PNG compression failed", {}};
    const std::size_t row_bytes = std::size_t{bitmap.width} * 4;
    const std::size_t line = row_bytes + 1;
    const std::size_t rows_per_feed = std::max<std::size_t>(1, kFeedBytes / line);
    staging_.resize(std::min<std::size_t>(rows_per_feed, band.rows) * line);
    band.filtered_bytes = line * band.rows;
    block_ = std::min(kChunkBlock, kChunkHead + 2 + deflateBound(&stream_, static_cast<uLong>(band.filtered_bytes)) +
                                       64 + kCrcBytes + kAdlerBytes);
    band.chunks.clear();
    band.adler = adler32(0, nullptr, 0);
    open_chunk(band);
    if (first) {
      Chunk& chunk = band.chunks.back();
      chunk.bytes[chunk.size++] = 0x78;  // deflate, 32 KiB window
      chunk.bytes[chunk.size++] = 0x01;  // fastest level, check bits
    }

    const std::uint8_t* pixels = bitmap.pixels.data();
    for (std::uint32_t done = 0; done < band.rows;) {
      const std::uint32_t rows = static_cast<std::uint32_t>(std::min<std::size_t>(rows_per_feed, band.rows - done));
      for (std::uint32_t k = 0; k < rows; ++k) {
        const std::size_t y = std::size_t{band.first_row} + done + k;
        const std::uint8_t* row = pixels + y * row_bytes;
        png::filter_row_fast(row, y > 0 ? row - row_bytes : nullptr, row_bytes, staging_.data() + k * line);
      }
      done += rows;
      const std::size_t bytes = rows * line;
      band.adler = adler32_z(band.adler, staging_.data(), bytes);
      stream_.next_in = staging_.data();
      stream_.avail_in = static_cast<uInt>(bytes);
      const int flush = done < band.rows ? Z_NO_FLUSH : last ? Z_FINISH : Z_FULL_FLUSH;
      if (Status s = pump(band, flush); !s) return s;
    }
    stream_.next_in = nullptr;

    // A flush that exactly filled a block leaves an empty one behind; the last band's is kept
    // for the checksum.
    if (!last && band.chunks.size() > 1 && band.chunks.back().size == kChunkHead) band.chunks.pop_back();
    const std::size_t closed = last ? band.chunks.size() - 1 : band.chunks.size();
    for (std::size_t i = 0; i < closed; ++i) band.chunks[i].close();
    return {};
  }

 private:
  void open_chunk(Band& band) {
    Chunk chunk;
    chunk.bytes.reset(new std::uint8_t[block_]);
    chunk.capacity = block_;
    band.chunks.push_back(std::move(chunk));
  }

  Status pump(Band& band, int flush) {
    for (;;) {
      if (band.chunks.back().size == band.chunks.back().data_end()) open_chunk(band);
      Chunk& chunk = band.chunks.back();
      const std::size_t room = chunk.data_end() - chunk.size;
      stream_.next_out = chunk.bytes.get() + chunk.size;
      stream_.avail_out = static_cast<uInt>(room);
      if (deflate(&stream_, flush) == Z_STREAM_ERROR) return Error{"PNG compression failed", {}};
      chunk.size += room - stream_.avail_out;
      // Room left over means deflate took all input and has nothing more to give.
      if (stream_.avail_out != 0) return {};
    }
  }

  z_stream stream_{};
  bool started_ = false;
  std::size_t block_ = kChunkBlock;
  std::vector<std::uint8_t> staging_;
};

// Takes bands in order until none are left; several threads may run it at once.
void compress_bands(const Bitmap& bitmap, std::vector<Band>& bands, std::atomic<std::size_t>& next) {
  try {
    BandCompressor compressor;
    if (!compressor.started()) return;  // its bands fall to the other threads, or keep their error
    for (std::size_t i; (i = next.fetch_add(1)) < bands.size();) {
      try {
        bands[i].status = compressor.compress(bitmap, bands[i], i == 0, i + 1 == bands.size());
      } catch (const std::bad_alloc&) {
        bands[i].status = Error{"not enough memory to encode the PNG", {}};
      }
    }
  } catch (const std::bad_alloc&) {
  }
}

unsigned default_threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads); }

}  // namespace

namespace png {

Status encode_with_threads(const Bitmap& bitmap, ByteSink& sink, unsigned threads) {
  if (bitmap.width == 0 || bitmap.height == 0) return Error{"image has no pixels", {}};
  if (bitmap.width > 0x7FFFFFFF || bitmap.height > 0x7FFFFFFF ||
      bitmap.pixels.size() != std::size_t{bitmap.width} * bitmap.height * 4) {
    return Error{"image dimensions are invalid", {}};
  }
  if (threads == 0) threads = default_threads();

  const std::size_t line = std::size_t{bitmap.width} * 4 + 1;
  const std::size_t filtered = line * bitmap.height;
  std::size_t band_count = std::clamp<std::size_t>(filtered / kMinBandBytes, 1, threads * kBandsPerThread);
  band_count = std::min<std::size_t>(band_count, bitmap.height);
  const std::uint32_t rows_per_band = static_cast<std::uint32_t>((bitmap.height + band_count - 1) / band_count);
  band_count = (bitmap.height + rows_per_band - 1) / rows_per_band;

  std::vector<Band> bands(band_count);
  for (std::size_t i = 0; i < band_count; ++i) {
    bands[i].first_row = static_cast<std::uint32_t>(i * rows_per_band);
    bands[i].rows = std::min(rows_per_band, bitmap.height - bands[i].first_row);
  }

  std::atomic<std::size_t> next{0};
  const auto helper_count = static_cast<unsigned>(std::min<std::size_t>(threads, band_count) - 1);
  // Fewer helpers than asked for (none could be made) just do the same work more slowly.
  HelperThreads::Group helpers =
      HelperThreads::shared().start(helper_count, [&] { compress_bands(bitmap, bands, next); });
  compress_bands(bitmap, bands, next);
  helpers.join();

  uLong adler = bands[0].adler;
  std::size_t idat_bytes = 0;
  for (std::size_t i = 0; i < band_count; ++i) {
    if (!bands[i].status) return bands[i].status;
    // zlib takes the length mod 65521 first; reducing it here keeps it within a 32-bit long.
    if (i > 0) adler = adler32_combine(adler, bands[i].adler, static_cast<z_off_t>(bands[i].filtered_bytes % 65521));
    for (const Chunk& chunk : bands[i].chunks) idat_bytes += chunk.size;
  }
  Chunk& final_chunk = bands.back().chunks.back();
  put_u32(final_chunk.bytes.get() + final_chunk.size, static_cast<std::uint32_t>(adler));
  final_chunk.size += kAdlerBytes;
  final_chunk.close();
  idat_bytes += kAdlerBytes + kCrcBytes;

  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  sink.expect(sizeof kSignature + 25 + idat_bytes + 12);
  if (Status s = sink.write(kSignature); !s) return s;
  std::uint8_t header[13] = {};
  put_u32(header, bitmap.width);
  put_u32(header + 4, bitmap.height);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  if (Status s = write_chunk(sink, "IHDR", header); !s) return s;
  for (const Band& band : bands) {
    for (const Chunk& chunk : band.chunks) {
      if (Status s = sink.write(std::span(chunk.bytes.get(), chunk.size)); !s) return s;
    }
  }
  return write_chunk(sink, "IEND", {});
}

}  // namespace png

Status encode_png(const Bitmap& bitmap, ByteSink& sink) { return png::encode_with_threads(bitmap, sink, 0); }

}  // namespace nesk::core
