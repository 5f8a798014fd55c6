#include "core/export/jpeg_encoder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "core/export/helper_threads.h"
#include "core/export/jpeg_bit_writer.h"
#include "core/export/jpeg_entropy.h"
#include "core/export/jpeg_tables.h"
#include "core/export/jpeg_transform.h"

// Written by hand: no encoder at hand offers 4:4:4 sampling with the standard tables scaled by
// the usual quality rule, which is what saved screenshots must look like.
namespace nesk::core {
namespace {

// About 131 000 pixels a band: enough bands for every core, few enough that markers cost nothing.
constexpr std::uint32_t kBandMcus = 2048;
// Images with fewer bands than this are not worth the threads.
constexpr std::uint32_t kMinBands = 4;
// One MCU's worst case: three blocks of 63 longest codes, every byte stuffed, plus slack.
constexpr size_t kMcuBytes = 1536;

struct Layout {
  std::uint32_t mcus_across = 0;
  std::uint32_t mcu_rows = 0;
  std::uint32_t band_rows = 0;       // MCU rows per band
  std::uint32_t bands = 1;
  std::uint16_t restart_interval = 0;  // in MCUs; 0 without restart markers
};

// Depends on the size alone, so every thread count writes the same bytes.
Layout layout_for(std::uint32_t width, std::uint32_t height) {
  Layout layout;
  layout.mcus_across = (width + 7) / 8;
  layout.mcu_rows = (height + 7) / 8;
  const std::uint32_t wanted = (kBandMcus + layout.mcus_across - 1) / layout.mcus_across;
  layout.band_rows = std::clamp<std::uint32_t>(wanted, 1, 65535 / layout.mcus_across);
  layout.bands = (layout.mcu_rows + layout.band_rows - 1) / layout.band_rows;
  if (layout.bands < kMinBands) {
    layout.band_rows = layout.mcu_rows;
    layout.bands = 1;
  } else {
    layout.restart_interval = static_cast<std::uint16_t>(layout.band_rows * layout.mcus_across);
  }
  return layout;
}

struct Tables {
  std::array<std::uint8_t, 64> luminance;
  std::array<std::uint8_t, 64> chrominance;
  jpeg::QuantisationFactors luminance_factors;
  jpeg::QuantisationFactors chrominance_factors;
};

void write_huffman_table(jpeg::ByteBuffer& out, std::uint8_t class_and_id, const jpeg::HuffmanSpec& spec) {
  out.append(&class_and_id, 1);
  out.append(spec.counts.data(), spec.counts.size());
  out.append(spec.symbols.data(), spec.symbols.size());
}

void write_headers(jpeg::ByteBuffer& out, const Bitmap& bitmap, const Tables& tables, const Layout& layout) {
  auto bytes = [&](std::initializer_list<std::uint8_t> values) { out.append(values.begin(), values.size()); };
  auto word = [&](size_t value) { bytes({static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)}); };
  bytes({0xFF, 0xD8});                                                            // SOI
  bytes({0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});  // JFIF 1.1, no density
  bytes({0xFF, 0xDB});
  word(2 + 2 * 65);
  for (std::uint8_t id = 0; id < 2; ++id) {
    bytes({id});
    const auto& table = id == 0 ? tables.luminance : tables.chrominance;
    for (std::uint8_t natural : jpeg::kZigzag) bytes({table[natural]});
  }
  bytes({0xFF, 0xC0, 0, 17, 8});  // baseline, 8-bit samples
  word(bitmap.height);
  word(bitmap.width);
  bytes({3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});  // Y, Cb, Cr, each sampled 1 x 1
  bytes({0xFF, 0xC4});
  word(2 + 4 * 17 + jpeg::kDcLuminance.symbols.size() + jpeg::kAcLuminance.symbols.size() +
       jpeg::kDcChrominance.symbols.size() + jpeg::kAcChrominance.symbols.size());
  write_huffman_table(out, 0x00, jpeg::kDcLuminance);
  write_huffman_table(out, 0x10, jpeg::kAcLuminance);
  write_huffman_table(out, 0x01, jpeg::kDcChrominance);
  write_huffman_table(out, 0x11, jpeg::kAcChrominance);
  if (layout.restart_interval != 0) {
    bytes({0xFF, 0xDD, 0, 4});  // DRI
    word(layout.restart_interval);
  }
  bytes({0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
}

// Codes MCU rows [first, first + count) with fresh DC predictions, as after a restart marker.
void encode_band(const Bitmap& bitmap, const Tables& tables, std::uint32_t first, std::uint32_t count,
                 jpeg::ByteBuffer& out) {
  const jpeg::HuffmanCodes& luminance = jpeg::luminance_codes();
  const jpeg::HuffmanCodes& chrominance = jpeg::chrominance_codes();
  const std::uint32_t width = bitmap.width, height = bitmap.height;
  jpeg::BitWriter writer(out);
  jpeg::ColourBlocks blocks;
  alignas(16) std::int16_t zigzag[64];
  alignas(16) std::uint8_t edge[8][32];
  int previous_dc[3] = {0, 0, 0};
  for (std::uint32_t mcu_row = first; mcu_row < first + count; ++mcu_row) {
    // Blocks past the bottom edge repeat the last row.
    const std::uint8_t* lines[8];
    for (std::uint32_t y = 0; y < 8; ++y) {
      const std::uint32_t source = std::min(mcu_row * 8 + y, height - 1);
      lines[y] = bitmap.pixels.data() + size_t{source} * width * 4;
    }
    for (std::uint32_t x = 0; x < width; x += 8) {
      const std::uint8_t* rows[8];
      if (x + 8 <= width) {
        for (int y = 0; y < 8; ++y) rows[y] = lines[y] + size_t{x} * 4;
      } else {
        // Blocks past the right edge repeat the last column.
        const std::uint32_t inside = width - x;
        for (int y = 0; y < 8; ++y) {
          std::memcpy(edge[y], lines[y] + size_t{x} * 4, inside * 4);
          for (std::uint32_t i = inside; i < 8; ++i) std::memcpy(edge[y] + i * 4, edge[y] + (inside - 1) * 4, 4);
          rows[y] = edge[y];
        }
      }
      writer.make_room(kMcuBytes);
      jpeg::convert_block(rows, blocks);
      jpeg::forward_dct(blocks.y);
      jpeg::encode_block(writer, zigzag, jpeg::quantise(blocks.y, tables.luminance_factors, zigzag), previous_dc[0],
                         luminance);
      jpeg::forward_dct(blocks.cb);
      jpeg::encode_block(writer, zigzag, jpeg::quantise(blocks.cb, tables.chrominance_factors, zigzag),
                         previous_dc[1], chrominance);
      jpeg::forward_dct(blocks.cr);
      jpeg::encode_block(writer, zigzag, jpeg::quantise(blocks.cr, tables.chrominance_factors, zigzag),
                         previous_dc[2], chrominance);
    }
  }
  writer.finish();
}

// A first guess at a band's coded size; the buffer grows when it is wrong.
size_t expected_bytes(size_t pixels) { return pixels / 2 + 4096; }

// Codes the bands on up to `threads` threads and writes them in order as they finish, so the
// sink's work overlaps the coding. Each band ends in its restart marker, the last in EOI; a
// written band's buffer goes back to a pool for a later band.
Status encode_bands(const Bitmap& bitmap, const Tables& tables, const Layout& layout, unsigned threads,
                    ByteSink& sink) {
  std::vector<jpeg::ByteBuffer> outputs(layout.bands);
  std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[layout.bands]);
  for (std::uint32_t band = 0; band < layout.bands; ++band) done[band] = false;
  std::vector<jpeg::ByteBuffer> pool;
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<std::uint32_t> next{0};
  std::atomic<bool> out_of_memory{false}, stop{false};

  // Codes one band if any is left; false when none is.
  auto code_one = [&] {
    const std::uint32_t band = next++;
    if (band >= layout.bands || stop) return false;
    const std::uint32_t first = band * layout.band_rows;
    const std::uint32_t count = std::min(layout.band_rows, layout.mcu_rows - first);
    jpeg::ByteBuffer out;
    {
      std::lock_guard lock(mutex);
      if (!pool.empty()) {
        out = std::move(pool.back());
        pool.pop_back();
      }
    }
    out.clear();
    out.make_room(expected_bytes(size_t{count} * 64 * layout.mcus_across));
    encode_band(bitmap, tables, first, count, out);
    const std::uint8_t marker[2] = {
        0xFF, static_cast<std::uint8_t>(band + 1 < layout.bands ? 0xD0 + band % 8 : 0xD9)};  // RSTn or EOI
    out.append(marker, 2);
    {
      std::lock_guard lock(mutex);
      outputs[band] = std::move(out);
      done[band] = true;
    }
    finished.notify_one();
    return true;
  };
  auto help = [&] {
    try {
      while (code_one()) {
      }
    } catch (...) {  // nothing but memory can run out here; a helper must not throw
      {
        std::lock_guard lock(mutex);  // the writer must not miss this between test and wait
        out_of_memory = true;
        stop = true;
      }
      finished.notify_one();
    }
  };

  const unsigned wanted = std::min<unsigned>(threads, layout.bands);
  HelperThreads::Group helpers = HelperThreads::shared().start(wanted - 1, help);

  Status status;
  try {
    for (std::uint32_t written = 0; written < layout.bands && status && !out_of_memory;) {
      if (done[written]) {
        jpeg::ByteBuffer out;
        {
          std::lock_guard lock(mutex);
          out = std::move(outputs[written]);
        }
        status = sink.write({out.data(), out.size()});
        std::lock_guard lock(mutex);
        pool.push_back(std::move(out));
        ++written;
      } else if (!code_one()) {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done[written] || out_of_memory; });
      }
    }
  } catch (const std::bad_alloc&) {
    out_of_memory = true;
  }
  stop = true;
  helpers.join();
  if (out_of_memory) return Error{"out of memory", {}};
  return status;
}

}  // namespace

std::vector<std::uint8_t> flatten_on_white(const Bitmap& bitmap) {
  const size_t count = size_t{bitmap.width} * bitmap.height;
  std::vector<std::uint8_t> rgb(count * 3);
  for (size_t i = 0; i < count; ++i) {
    const unsigned a = bitmap.pixels[i * 4 + 3];
    for (size_t c = 0; c < 3; ++c) {
      rgb[i * 3 + c] = static_cast<std::uint8_t>((bitmap.pixels[i * 4 + c] * a + (255 - a) * 255 + 127) / 255);
    }
  }
  return rgb;
}

Status encode_jpeg(const Bitmap& bitmap, std::uint8_t quality, ByteSink& sink) {
  return encode_jpeg(bitmap, quality, sink, 0);
}

Status encode_jpeg(const Bitmap& bitmap, std::uint8_t quality, ByteSink& sink, unsigned threads) {
  if (bitmap.width == 0 || bitmap.height == 0) return Error{"image has no pixels", {}};
  if (bitmap.width > 65535 || bitmap.height > 65535) return Error{"image is too large for JPEG", {}};
  if (bitmap.pixels.size() != size_t{bitmap.width} * bitmap.height * 4) {
    return Error{"image dimensions are invalid", {}};
  }
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const int q = std::clamp<int>(quality, 1, 100);
  Tables tables;
  tables.luminance = jpeg::scaled_table(jpeg::kLuminanceTable, q);
  tables.chrominance = jpeg::scaled_table(jpeg::kChrominanceTable, q);
  tables.luminance_factors = jpeg::quantisation_factors(tables.luminance);
  tables.chrominance_factors = jpeg::quantisation_factors(tables.chrominance);
  const Layout layout = layout_for(bitmap.width, bitmap.height);

  try {
    if (layout.bands == 1) {
      jpeg::ByteBuffer out(1024 + expected_bytes(size_t{bitmap.width} * bitmap.height));
      write_headers(out, bitmap, tables, layout);
      encode_band(bitmap, tables, 0, layout.mcu_rows, out);
      const std::uint8_t end[2] = {0xFF, 0xD9};  // EOI
      out.append(end, 2);
      return sink.write({out.data(), out.size()});
    }
    jpeg::ByteBuffer headers(1024);
    write_headers(headers, bitmap, tables, layout);
    if (Status s = sink.write({headers.data(), headers.size()}); !s) return s;
    return encode_bands(bitmap, tables, layout, threads, sink);
  } catch (const std::bad_alloc&) {
    return Error{"out of memory", {}};
  }
}

}  // namespace nesk::core
