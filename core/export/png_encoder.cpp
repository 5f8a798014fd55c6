#include "core/export/png_encoder.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nesk::core {
namespace {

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

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filters one row five ways and keeps the one with the smallest sum of absolute signed bytes,
// the usual heuristic for picking a filter per row. Each filter has its own loop so the
// compiler can keep the inner loops branch-free.
template <class Predict>
unsigned long filter_with(const std::uint8_t* row, const std::uint8_t* above, size_t length, std::uint8_t* out,
                          Predict predict) {
  constexpr size_t bpp = 4;
  unsigned long sum = 0;
  for (size_t i = 0; i < length; ++i) {
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = above[i];
    const int c = i >= bpp ? above[i - bpp] : 0;
    const auto value = static_cast<std::uint8_t>(row[i] - predict(a, b, c));
    out[i] = value;
    sum += value < 128 ? value : 256u - value;
  }
  return sum;
}

void filter_row(const std::uint8_t* row, const std::uint8_t* above, size_t length,
                std::array<std::vector<std::uint8_t>, 5>& candidates, std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> no_row_above;
  if (above == nullptr) {
    no_row_above.assign(length, 0);
    above = no_row_above.data();
  }
  unsigned long sums[5];
  sums[0] = filter_with(row, above, length, candidates[0].data() + 1, [](int, int, int) { return 0; });
  sums[1] = filter_with(row, above, length, candidates[1].data() + 1, [](int a, int, int) { return a; });
  sums[2] = filter_with(row, above, length, candidates[2].data() + 1, [](int, int b, int) { return b; });
  sums[3] = filter_with(row, above, length, candidates[3].data() + 1, [](int a, int b, int) { return (a + b) / 2; });
  sums[4] = filter_with(row, above, length, candidates[4].data() + 1, paeth);
  size_t best = 0;
  for (size_t type = 1; type < 5; ++type) {
    if (sums[type] < sums[best]) best = type;
  }
  candidates[best][0] = static_cast<std::uint8_t>(best);
  out.swap(candidates[best]);
}

}  // namespace

Status encode_png(const Bitmap& bitmap, ByteSink& sink) {
  if (bitmap.width == 0 || bitmap.height == 0) return Error{"image has no pixels", {}};
  if (bitmap.width > 0x7FFFFFFF || bitmap.height > 0x7FFFFFFF ||
      bitmap.pixels.size() != size_t{bitmap.width} * bitmap.height * 4) {
    return Error{"image dimensions are invalid", {}};
  }

  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (Status s = sink.write(kSignature); !s) return s;
  std::uint8_t header[13] = {};
  put_u32(header, bitmap.width);
  put_u32(header + 4, bitmap.height);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  if (Status s = write_chunk(sink, "IHDR", header); !s) return s;

  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) return Error{"could not start the PNG compressor", {}};
  struct StreamEnd {
    z_stream* stream;
    ~StreamEnd() { deflateEnd(stream); }
  } stream_end{&stream};

  const size_t row_bytes = size_t{bitmap.width} * 4;
  std::array<std::vector<std::uint8_t>, 5> candidates;
  for (auto& candidate : candidates) candidate.resize(row_bytes + 1);
  std::vector<std::uint8_t> filtered(row_bytes + 1);
  std::vector<std::uint8_t> out(256 * 1024);

  auto pump = [&](int flush) -> Status {
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      const int result = deflate(&stream, flush);
      if (result == Z_STREAM_ERROR) return Error{"PNG compression failed", {}};
      const size_t produced = out.size() - stream.avail_out;
      if (produced > 0) {
        if (Status s = write_chunk(sink, "IDAT", std::span(out.data(), produced)); !s) return s;
      }
    } while (stream.avail_out == 0 || (flush == Z_FINISH && stream.avail_in > 0));
    return {};
  };

  for (std::uint32_t y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* row = bitmap.pixels.data() + y * row_bytes;
    filter_row(row, y > 0 ? row - row_bytes : nullptr, row_bytes, candidates, filtered);
    stream.next_in = filtered.data();
    stream.avail_in = static_cast<uInt>(filtered.size());
    if (Status s = pump(Z_NO_FLUSH); !s) return s;
  }
  stream.next_in = nullptr;
  stream.avail_in = 0;
  if (Status s = pump(Z_FINISH); !s) return s;
  return write_chunk(sink, "IEND", {});
}

}  // namespace nesk::core
