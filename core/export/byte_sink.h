#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/error.h"

namespace nesk::core {

// Where an encoder writes its bytes: a file, a memory block.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual Status write(std::span<const std::uint8_t> bytes) = 0;
  // About this many more bytes follow: a memory sink makes room once instead of growing.
  virtual void expect(std::size_t) {}
};

class VectorSink final : public ByteSink {
 public:
  Status write(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return {};
  }
  void expect(std::size_t more) override { bytes_.reserve(bytes_.size() + more); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace nesk::core
