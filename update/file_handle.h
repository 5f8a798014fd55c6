/*
 * Owns one Windows HANDLE, with INVALID_HANDLE_VALUE meaning empty; a move transfers ownership and
 * leaves the source empty, so each handle is closed once.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace nesk::update {

// An open file, closed when the value goes.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(FileHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  // Self-assignment is skipped so the handle is not closed out from under itself.
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  ~FileHandle() { close(); }

  HANDLE get() const { return handle_; }
  void close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace nesk::update
