/*
 * Encodes a bitmap into an image file written through write_atomic, and picks the name for a save
 * into the settings' folder. Encoder output passes through a KeepingSink, which can copy PNG bytes
 * for the clipboard, into a BufferedFileSink that writes 8 KiB at a time and must be flushed once
 * encoding ends. save_to_folder overwrites the previous save while it still fits the settings.
 * Otherwise it tries time-stamped names with growing suffixes until one is free. Each saved path
 * goes to add_recent.
 */
#include "core/export/image_file.h"

#include <cstdio>

#include "core/atomic_write.h"
#include "core/data_dir.h"
#include "core/export/byte_sink.h"
#include "core/export/image_encoding.h"
#include "core/recent.h"

namespace nesk::core {
namespace {

// Collects encoder output in 8 KiB pieces before each write to the file.
class BufferedFileSink final : public ByteSink {
 public:
  explicit BufferedFileSink(HANDLE file) : file_(file) { buffer_.reserve(kSize); }

  // Flushes only when the buffer is full and bytes remain, so the tail stays buffered until flush
  // is called: 10000 bytes into an empty buffer flush 8192 and keep 1808.
  Status write(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      if (buffer_.size() == kSize) {
        if (Status s = flush(); !s) return s;
      }
      const size_t take = std::min(bytes.size(), kSize - buffer_.size());
      buffer_.insert(buffer_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
      bytes = bytes.subspan(take);
    }
    return {};
  }

  Status flush() {
    const Status written =
        write_all(file_, std::string_view(reinterpret_cast<const char*>(buffer_.data()), buffer_.size()));
    // The buffer is emptied even when the write failed.
    buffer_.clear();
    return written;
  }

 private:
  static constexpr size_t kSize = 8192;
  HANDLE file_;
  std::vector<std::uint8_t> buffer_;
};

// Passes the encoder's bytes on and keeps a copy: the file's PNG bytes serve the clipboard
// without a second encode.
class KeepingSink final : public ByteSink {
 public:
  KeepingSink(ByteSink& next, std::vector<std::uint8_t>* kept) : next_(next), kept_(kept) {}
  Status write(std::span<const std::uint8_t> bytes) override {
    // The copy is taken before the next sink writes, so a failed write still leaves these bytes
    // kept.
    if (kept_ != nullptr) kept_->insert(kept_->end(), bytes.begin(), bytes.end());
    return next_.write(bytes);
  }
  void expect(std::size_t bytes) override {
    // BufferedFileSink keeps ByteSink's empty expect, so only the kept copy makes room here.
    if (kept_ != nullptr) kept_->reserve(kept_->size() + bytes);
    next_.expect(bytes);
  }

 private:
  ByteSink& next_;
  std::vector<std::uint8_t>* kept_;
};

// write_image_file, telling apart a taken name. `png_bytes` is refilled by every attempt that
// got as far as a temporary file, and left empty when its encoding failed.
Status write_image(const std::filesystem::path& target, bool replace, const Bitmap& bitmap, const Settings& settings,
                   bool& name_taken, std::vector<std::uint8_t>* png_bytes) {
  // Called by write_atomic with the open file. Clearing first stops a later attempt from appending
  // to an earlier attempt's bytes. Only PNG output is kept, so for JPEG png_bytes ends empty.
  const auto encode = [&](void* file) {
    if (png_bytes != nullptr) png_bytes->clear();
    BufferedFileSink sink(file);
    KeepingSink keeping(sink, settings.format == ImageFormat::Png ? png_bytes : nullptr);
    Status encoded = encode_image(bitmap, settings.format, settings.quality, keeping);
    // Without this flush the last partial buffer would never reach the file.
    if (encoded) encoded = sink.flush();
    if (!encoded && png_bytes != nullptr) png_bytes->clear();
    return encoded;
  };
  // write_atomic sets name_taken, which save_to_folder reads to tell a taken name from other
  // failures.
  return write_atomic(target, replace, encode, &name_taken);
}

bool names_regular_file(const std::filesystem::path& path) {
  // A failed lookup gives INVALID_FILE_ATTRIBUTES and counts as no file, as does a directory.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const wchar_t* extension_for(ImageFormat format) { return format == ImageFormat::Jpeg ? L"jpg" : L"png"; }

// The folder must match and the extension must equal the format's exactly: with format Png,
// "a.png" in the same folder is reused, but "a.PNG" or a switch to Jpeg is not.
bool reusable(const std::optional<std::filesystem::path>& previous, const Settings& settings) {
  if (!previous || !previous->has_parent_path()) return false;
  if (!same_path(previous->parent_path(), settings.folder)) return false;
  const std::wstring name = previous->filename().native();
  // The last dot counts, so "a.b.png" has extension "png".
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos || name.substr(dot + 1) != extension_for(settings.format)) return false;
  // A file deleted or replaced by a folder since the last save gets a fresh name instead.
  return names_regular_file(*previous);
}

}  // namespace

Status write_image_file(const std::filesystem::path& target, bool replace, const Bitmap& bitmap,
                        const Settings& settings) {
  bool name_taken = false;
  return write_image(target, replace, bitmap, settings, name_taken, nullptr);
}

std::string file_time_stamp(const SYSTEMTIME& t) {
  // Zero-padded fields make the stamp a fixed 23 characters, which fits the buffer and makes names
  // sort in time order.
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u_%02u-%02u-%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond, t.wMilliseconds);
  return text;
}

Result<std::filesystem::path> save_to_folder(const std::optional<std::filesystem::path>& previous,
                                             const Settings& settings, const Bitmap& bitmap,
                                             const SYSTEMTIME& local_time, const std::filesystem::path& data_folder,
                                             std::vector<std::uint8_t>* png_bytes) {
  if (reusable(previous, settings)) {
    bool name_taken = false;
    // The previous file is replaced in place and keeps its name.
    if (Status written = write_image(*previous, true, bitmap, settings, name_taken, png_bytes); !written) {
      return written.error();
    }
    (void)add_recent(*previous, data_folder);
    return *previous;
  }
  const std::string stamp = file_time_stamp(local_time);
  // The stamp holds only ASCII digits and punctuation, so widening each byte is enough.
  const std::wstring base = L"tavrin.nesk_" + std::wstring(stamp.begin(), stamp.end());
  // The first attempt has no suffix and later ones add -1, -2 and so on. Names are never replaced:
  // only a taken name moves on to the next, and any other failure ends the save.
  for (int i = 0; i < UNIQUE_NAME_ATTEMPTS; ++i) {
    const std::wstring suffix = i == 0 ? L"" : L"-" + std::to_wstring(i);
    std::filesystem::path target = settings.folder / (base + suffix + L"." + extension_for(settings.format));
    bool name_taken = false;
    Status written = write_image(target, false, bitmap, settings, name_taken, png_bytes);
    if (written) {
      (void)add_recent(target, data_folder);  // the picture is saved all the same
      return target;
    }
    if (!name_taken) return written.error();
  }
  // Reached only when every attempted name was taken.
  return Error{"Could not allocate a unique filename", {}};
}

Result<std::filesystem::path> save_to_folder(const std::optional<std::filesystem::path>& previous,
                                             const Settings& settings, const Bitmap& bitmap,
                                             std::vector<std::uint8_t>* png_bytes) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return save_to_folder(previous, settings, bitmap, now, data_dir(), png_bytes);
}

}  // namespace nesk::core
