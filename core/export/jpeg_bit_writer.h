#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

// Growable output and the entropy coder's bit packer.
namespace nesk::core::jpeg {

// Bytes written through a cursor; room is made ahead of each burst, so the writes themselves
// never check.
class ByteBuffer {
 public:
  explicit ByteBuffer(size_t capacity = 0) { reserve(capacity); }
  ByteBuffer(ByteBuffer&& other) noexcept { *this = std::move(other); }
  // Leaves `other` empty, so it can be used again.
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  std::uint8_t* begin() { return data_.get(); }
  const std::uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  void clear() { size_ = 0; }
  void resize(size_t size) { size_ = size; }  // after writing through begin() + size()
  void append(const std::uint8_t* bytes, size_t count) {
    make_room(count);
    std::memcpy(data_.get() + size_, bytes, count);
    size_ += count;
  }
  void make_room(size_t extra) {
    if (capacity_ - size_ < extra) reserve(std::max(capacity_ * 2, size_ + extra));
  }

 private:
  void reserve(size_t capacity) {
    if (capacity <= capacity_) return;
    // Not value-initialised: every byte is written before it is read.
    std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[capacity]);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
  }

  std::unique_ptr<std::uint8_t[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Packs codes MSB first into a 64-bit buffer and stores 32 bits at a time, stuffing a zero byte
// after every 0xFF.
class BitWriter {
 public:
  explicit BitWriter(ByteBuffer& out) : out_(out) {}

  // Room for `bytes` more output (stuffing included) before the next writes.
  void make_room(size_t bytes) {
    out_.resize(static_cast<size_t>(cursor_ - out_.begin()));
    out_.make_room(bytes + 8);
    cursor_ = out_.begin() + out_.size();
  }

  // Up to 32 bits at a time.
  void put(std::uint32_t bits, int length) {
    buffer_ = (buffer_ << length) | bits;
    count_ += length;
    if (count_ >= 32) {
      count_ -= 32;
      store(static_cast<std::uint32_t>(buffer_ >> count_));
    }
  }

  // Pads the last byte with one-bits, as decoders expect, and hands the bytes to the buffer.
  void finish() {
    if (count_ % 8 != 0) put((1u << (8 - count_ % 8)) - 1, 8 - count_ % 8);
    while (count_ > 0) {
      count_ -= 8;
      store_byte(static_cast<std::uint8_t>(buffer_ >> count_));
    }
    out_.resize(static_cast<size_t>(cursor_ - out_.begin()));
  }

 private:
  void store(std::uint32_t word) {
    // Nonzero exactly when some byte of the word is 0xFF.
    if (((~word - 0x01010101u) & word & 0x80808080u) == 0) {
      const std::uint32_t big_endian = __builtin_bswap32(word);
      std::memcpy(cursor_, &big_endian, 4);
      cursor_ += 4;
      return;
    }
    for (int shift = 24; shift >= 0; shift -= 8) store_byte(static_cast<std::uint8_t>(word >> shift));
  }
  void store_byte(std::uint8_t byte) {
    *cursor_++ = byte;
    if (byte == 0xFF) *cursor_++ = 0;
  }

  ByteBuffer& out_;
  std::uint8_t* cursor_ = out_.begin() + out_.size();
  std::uint64_t buffer_ = 0;
  int count_ = 0;
};

}  // namespace nesk::core::jpeg
