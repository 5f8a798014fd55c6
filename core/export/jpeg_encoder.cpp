#include "core/export/jpeg_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>

// Written by hand: no encoder at hand offers 4:4:4 sampling with the standard tables scaled by
// the usual quality rule, which is what saved screenshots must look like.
namespace nesk::core {
namespace {

constexpr std::array<std::uint8_t, 64> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables of the JPEG standard, in natural order.
constexpr std::array<std::uint8_t, 64> kLuminanceTable = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24,  40,  57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35,  55,  64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<std::uint8_t, 64> kChrominanceTable = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

struct HuffmanSpec {
  std::array<std::uint8_t, 16> counts;  // codes of each length 1..16
  std::vector<std::uint8_t> symbols;
};

const HuffmanSpec kDcLuminance{{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffmanSpec kDcChrominance{{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffmanSpec kAcLuminance{
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D},
    {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
     0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72,
     0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x34, 0x35, 0x36, 0x37,
     0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
     0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83,
     0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3,
     0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3,
     0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2,
     0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA}};
const HuffmanSpec kAcChrominance{
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
    {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
     0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0, 0x15, 0x62, 0x72, 0xD1,
     0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x35, 0x36,
     0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
     0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A,
     0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A,
     0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA,
     0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA,
     0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA}};

struct Code {
  std::uint16_t bits = 0;
  std::uint8_t length = 0;
};

// Canonical codes: each length's codes count up from the previous length's next code, doubled.
std::array<Code, 256> build_codes(const HuffmanSpec& spec) {
  std::array<Code, 256> codes{};
  std::uint16_t code = 0;
  size_t k = 0;
  for (int length = 1; length <= 16; ++length) {
    for (int i = 0; i < spec.counts[length - 1]; ++i) {
      codes[spec.symbols[k++]] = {code++, static_cast<std::uint8_t>(length)};
    }
    code = static_cast<std::uint16_t>(code << 1);
  }
  return codes;
}

std::array<std::uint8_t, 64> scaled_table(const std::array<std::uint8_t, 64>& base, int quality) {
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  std::array<std::uint8_t, 64> table{};
  for (size_t i = 0; i < 64; ++i) table[i] = static_cast<std::uint8_t>(std::clamp((base[i] * scale + 50) / 100, 1, 255));
  return table;
}

// Collects the entropy-coded bits, stuffing a zero byte after every 0xFF, and hands full
// buffers to the sink.
class BitWriter {
 public:
  explicit BitWriter(ByteSink& sink) : sink_(sink) { buffer_.reserve(kFlushAt + 8); }

  void put(std::uint32_t bits, int length) {
    accumulator_ = (accumulator_ << length) | (bits & ((1u << length) - 1));
    count_ += length;
    while (count_ >= 8) {
      count_ -= 8;
      const auto byte = static_cast<std::uint8_t>(accumulator_ >> count_);
      buffer_.push_back(byte);
      if (byte == 0xFF) buffer_.push_back(0);
    }
    accumulator_ &= (1u << count_) - 1;
  }
  void put(const Code& code) { put(code.bits, code.length); }

  void byte(std::uint8_t value) { buffer_.push_back(value); }
  void bytes(std::initializer_list<std::uint8_t> values) { buffer_.insert(buffer_.end(), values); }
  void word(std::uint16_t value) { bytes({static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)}); }

  // Pads the last byte with one-bits, as decoders expect.
  void align() {
    if (count_ > 0) put(0x7F, 8 - count_);
  }

  Status flush_if_full() { return buffer_.size() >= kFlushAt ? flush() : Status{}; }
  Status flush() {
    Status written = sink_.write(buffer_);
    buffer_.clear();
    return written;
  }

 private:
  static constexpr size_t kFlushAt = 64 * 1024;
  ByteSink& sink_;
  std::vector<std::uint8_t> buffer_;
  std::uint32_t accumulator_ = 0;
  int count_ = 0;
};

void write_huffman_table(BitWriter& out, std::uint8_t class_and_id, const HuffmanSpec& spec) {
  out.byte(class_and_id);
  for (std::uint8_t count : spec.counts) out.byte(count);
  for (std::uint8_t symbol : spec.symbols) out.byte(symbol);
}

// The scaled forward DCT of Arai, Agui and Nakajima on one line of 8 samples: 5 multiplications
// instead of 64. Output k carries the extra factor kAanScale[k] * sqrt(8) (times 8 for a 2D
// block), which the quantisation divisors absorb.
constexpr std::array<double, 8> kAanScale = {1.0,         1.387039845, 1.306562965, 1.175875602,
                                             1.0,         0.785694958, 0.541196100, 0.275899379};

void aan_line(float* d, std::size_t step) {
  float* p[8];
  for (std::size_t i = 0; i < 8; ++i) p[i] = d + i * step;
  const float t0 = *p[0] + *p[7], t7 = *p[0] - *p[7];
  const float t1 = *p[1] + *p[6], t6 = *p[1] - *p[6];
  const float t2 = *p[2] + *p[5], t5 = *p[2] - *p[5];
  const float t3 = *p[3] + *p[4], t4 = *p[3] - *p[4];

  const float e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2, e12 = t1 - t2;
  *p[0] = e10 + e11;
  *p[4] = e10 - e11;
  const float z1 = (e12 + e13) * 0.707106781f;
  *p[2] = e13 + z1;
  *p[6] = e13 - z1;

  const float o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
  const float z5 = (o10 - o12) * 0.382683433f;
  const float z2 = 0.541196100f * o10 + z5;
  const float z4 = 1.306562965f * o12 + z5;
  const float z3 = o11 * 0.707106781f;
  const float z11 = t7 + z3, z13 = t7 - z3;
  *p[5] = z13 + z2;
  *p[3] = z13 - z2;
  *p[1] = z11 + z4;
  *p[7] = z11 - z4;
}

void forward_dct(float* block) {
  for (std::size_t row = 0; row < 8; ++row) aan_line(block + row * 8, 1);
  for (std::size_t column = 0; column < 8; ++column) aan_line(block + column, 8);
}

// Reciprocals of the quantisation steps with the transform's scale folded in, in natural order.
std::array<float, 64> quantisation_factors(const std::array<std::uint8_t, 64>& table) {
  std::array<float, 64> factors{};
  for (std::size_t v = 0; v < 8; ++v) {
    for (std::size_t u = 0; u < 8; ++u) {
      factors[v * 8 + u] = static_cast<float>(1.0 / (table[v * 8 + u] * kAanScale[u] * kAanScale[v] * 8.0));
    }
  }
  return factors;
}

int magnitude_bits(int value) {
  unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value);
  int bits = 0;
  while (magnitude != 0) {
    ++bits;
    magnitude >>= 1;
  }
  return bits;
}

struct Component {
  const std::array<float, 64>* factors;
  const std::array<Code, 256>* dc;
  const std::array<Code, 256>* ac;
  int previous_dc = 0;
};

void encode_block(BitWriter& out, float* samples, Component& component) {
  forward_dct(samples);
  int quantised[64];
  for (int i = 0; i < 64; ++i) {
    const int natural = kZigzag[i];
    // Half away from zero without a library call per coefficient.
    const float scaled = samples[natural] * (*component.factors)[natural];
    quantised[i] = static_cast<int>(scaled + (scaled < 0 ? -0.5f : 0.5f));
  }
  const int diff = quantised[0] - component.previous_dc;
  component.previous_dc = quantised[0];
  const int dc_bits = magnitude_bits(diff);
  out.put((*component.dc)[dc_bits]);
  if (dc_bits > 0) out.put(static_cast<std::uint32_t>(diff < 0 ? diff - 1 : diff), dc_bits);

  int run = 0;
  for (int i = 1; i < 64; ++i) {
    const int value = quantised[i];
    if (value == 0) {
      ++run;
      continue;
    }
    while (run >= 16) {
      out.put((*component.ac)[0xF0]);
      run -= 16;
    }
    const int bits = magnitude_bits(value);
    out.put((*component.ac)[(run << 4) | bits]);
    out.put(static_cast<std::uint32_t>(value < 0 ? value - 1 : value), bits);
    run = 0;
  }
  if (run > 0) out.put((*component.ac)[0x00]);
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
  if (bitmap.width == 0 || bitmap.height == 0) return Error{"image has no pixels", {}};
  if (bitmap.width > 65535 || bitmap.height > 65535) return Error{"image is too large for JPEG", {}};
  if (bitmap.pixels.size() != size_t{bitmap.width} * bitmap.height * 4) {
    return Error{"image dimensions are invalid", {}};
  }
  const int q = std::clamp<int>(quality, 1, 100);
  const auto luminance = scaled_table(kLuminanceTable, q);
  const auto chrominance = scaled_table(kChrominanceTable, q);
  static const auto dc_luminance = build_codes(kDcLuminance);
  static const auto ac_luminance = build_codes(kAcLuminance);
  static const auto dc_chrominance = build_codes(kDcChrominance);
  static const auto ac_chrominance = build_codes(kAcChrominance);
  const auto luminance_factors = quantisation_factors(luminance);
  const auto chrominance_factors = quantisation_factors(chrominance);

  BitWriter out(sink);
  out.bytes({0xFF, 0xD8});                                                            // SOI
  out.bytes({0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});  // JFIF 1.1, no density
  out.bytes({0xFF, 0xDB});
  out.word(2 + 2 * 65);
  for (std::uint8_t id = 0; id < 2; ++id) {
    out.byte(id);
    const auto& table = id == 0 ? luminance : chrominance;
    for (std::uint8_t natural : kZigzag) out.byte(table[natural]);
  }
  out.bytes({0xFF, 0xC0, 0, 17, 8});  // baseline, 8-bit samples
  out.word(static_cast<std::uint16_t>(bitmap.height));
  out.word(static_cast<std::uint16_t>(bitmap.width));
  out.bytes({3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});  // Y, Cb, Cr, each sampled 1 x 1
  out.bytes({0xFF, 0xC4});
  out.word(static_cast<std::uint16_t>(2 + 4 * 17 + kDcLuminance.symbols.size() + kAcLuminance.symbols.size() +
                                      kDcChrominance.symbols.size() + kAcChrominance.symbols.size()));
  write_huffman_table(out, 0x00, kDcLuminance);
  write_huffman_table(out, 0x10, kAcLuminance);
  write_huffman_table(out, 0x01, kDcChrominance);
  write_huffman_table(out, 0x11, kAcChrominance);
  out.bytes({0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

  const std::vector<std::uint8_t> rgb = flatten_on_white(bitmap);
  Component components[3] = {{&luminance_factors, &dc_luminance, &ac_luminance},
                             {&chrominance_factors, &dc_chrominance, &ac_chrominance},
                             {&chrominance_factors, &dc_chrominance, &ac_chrominance}};
  const std::uint32_t width = bitmap.width, height = bitmap.height;
  float planes[3][64];
  for (std::uint32_t by = 0; by < height; by += 8) {
    for (std::uint32_t bx = 0; bx < width; bx += 8) {
      // Blocks past the right or bottom edge repeat the last column or row.
      for (std::uint32_t y = 0; y < 8; ++y) {
        const std::uint32_t sy = std::min(by + y, height - 1);
        for (std::uint32_t x = 0; x < 8; ++x) {
          const std::uint32_t sx = std::min(bx + x, width - 1);
          const std::uint8_t* p = &rgb[(size_t{sy} * width + sx) * 3];
          const float r = p[0], g = p[1], b = p[2];
          planes[0][y * 8 + x] = 0.299f * r + 0.587f * g + 0.114f * b - 128.0f;
          planes[1][y * 8 + x] = -0.168736f * r - 0.331264f * g + 0.5f * b;
          planes[2][y * 8 + x] = 0.5f * r - 0.418688f * g - 0.081312f * b;
        }
      }
      for (int c = 0; c < 3; ++c) encode_block(out, planes[c], components[c]);
      if (Status s = out.flush_if_full(); !s) return s;
    }
  }
  out.align();
  out.bytes({0xFF, 0xD9});  // EOI
  return out.flush();
}

}  // namespace nesk::core
