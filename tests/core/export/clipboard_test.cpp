/*
 * Tests the Windows clipboard export: dibv5_block builds a DIB v5 header followed by top-down BGRA
 * pixels, and copy_to_clipboard publishes that block along with a PNG encoding. The tests read
 * both formats back through the Win32 clipboard calls and compare them byte for byte. A DibBlock
 * built before the copy must publish the same bytes, and a clipboard held by another thread must
 * make the copy fail.
 */
#include "core/export/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "core/export/byte_sink.h"
#include "core/export/png_encoder.h"
#include "support/pictures.h"
#include "support/png_chunks.h"

namespace nesk::core {
namespace {

// Returns the raw bytes of one format, or nothing if the clipboard cannot be opened or lacks it;
// GlobalSize may exceed what was stored, so callers compare only a prefix.
std::vector<std::uint8_t> clipboard_bytes(UINT format) {
  std::vector<std::uint8_t> bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE data = GetClipboardData(format)) {
    const auto* memory = static_cast<const std::uint8_t*>(GlobalLock(data));
    if (memory != nullptr) bytes.assign(memory, memory + GlobalSize(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return bytes;
}

TEST(Clipboard, DibBlockIsTopDownBgra) {
  const Bitmap bitmap = testing::noisy_picture(3, 2);
  const auto block = dibv5_block(bitmap);
  ASSERT_TRUE(block);
  // 124 header bytes plus 3 x 2 pixels of 4 bytes each.
  ASSERT_EQ(block.value().size(), 124u + 24u);
  BITMAPV5HEADER header;
  std::memcpy(&header, block.value().data(), sizeof header);
  EXPECT_EQ(header.bV5Size, 124u);
  EXPECT_EQ(header.bV5Width, 3);
  // A negative height marks rows stored top to bottom.
  EXPECT_EQ(header.bV5Height, -2);
  EXPECT_EQ(header.bV5BitCount, 32);
  EXPECT_EQ(header.bV5Compression, DWORD{BI_BITFIELDS});
  EXPECT_EQ(header.bV5SizeImage, 24u);
  EXPECT_EQ(header.bV5AlphaMask, 0xFF000000u);
  EXPECT_EQ(header.bV5CSType, 0x73524742u);
  EXPECT_EQ(header.bV5Intent, DWORD{LCS_GM_IMAGES});
  const std::uint8_t* first = block.value().data() + 124;
  const std::uint8_t* source = bitmap.pixels.data();
  // Red and blue trade places in each pixel.
  EXPECT_EQ((std::vector<int>{first[0], first[1], first[2], first[3]}),
            (std::vector<int>{source[2], source[1], source[0], source[3]}));
}

TEST(Clipboard, HugePictureIsRefusedBeforeAllocating) {
  // 70000 x 70000 is already 4.9 billion pixels, past the 32-bit limit of 4294967295; the pixel
  // vector is empty, so the refusal comes from the dimensions alone.
  Bitmap huge{70000, 70000, {}};
  const auto block = dibv5_block(huge);
  ASSERT_FALSE(block);
  EXPECT_EQ(block.error().message, "out of range integral type conversion attempted");
}

TEST(Clipboard, CopyOffersBitmapAndPng) {
  const Bitmap bitmap = testing::noisy_picture(7, 5);
  ASSERT_TRUE(copy_to_clipboard(nullptr, bitmap));

  const std::vector<std::uint8_t> dib = clipboard_bytes(CF_DIBV5);
  const auto expected = dibv5_block(bitmap);
  ASSERT_GE(dib.size(), expected.value().size());
  EXPECT_TRUE(std::equal(expected.value().begin(), expected.value().end(), dib.begin()));

  VectorSink png;
  ASSERT_TRUE(encode_png(bitmap, png));
  const std::vector<std::uint8_t> pasted = clipboard_bytes(RegisterClipboardFormatW(L"PNG"));
  ASSERT_GE(pasted.size(), png.bytes().size());
  EXPECT_TRUE(std::equal(png.bytes().begin(), png.bytes().end(), pasted.begin()));
  // Only the PNG's own length is parsed, leaving out any padding after it.
  const std::vector<std::string> chunks =
      testing::png_chunk_types(std::span(pasted).first(std::min(pasted.size(), png.bytes().size())));
  ASSERT_FALSE(chunks.empty());
  EXPECT_EQ(chunks.back(), "IEND");
}

TEST(Clipboard, BlockStartedBeforeTheCopyIsTheWrittenBlock) {
  // Sizes of one band, several, and a short last band.
  for (const auto& [width, height] : {std::pair{7u, 5u}, std::pair{1u, 64u}, std::pair{33u, 130u}}) {
    const Bitmap bitmap = testing::noisy_picture(width, height);
    { const DibBlock dropped(bitmap); }  // never handed over: freed once written
    DibBlock dib(bitmap);
    ASSERT_TRUE(copy_to_clipboard(nullptr, bitmap, {}, &dib));
    const std::vector<std::uint8_t> pasted = clipboard_bytes(CF_DIBV5);
    const auto expected = dibv5_block(bitmap);
    ASSERT_GE(pasted.size(), expected.value().size()) << width << "x" << height;
    EXPECT_TRUE(std::equal(expected.value().begin(), expected.value().end(), pasted.begin())) << width << "x" << height;
  }
}

TEST(Clipboard, ClipboardHeldByAnotherThreadFails) {
  // Manual-reset events carry the handshake: opened once the other thread owns the clipboard,
  // release to let it close it.
  HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([&] {
    // A message-only window gives the holder thread an owner for the clipboard.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    OpenClipboard(window);
    SetEvent(opened);
    WaitForSingleObject(release, INFINITE);
    CloseClipboard();
    DestroyWindow(window);
  });
  WaitForSingleObject(opened, INFINITE);
  const Status copied = copy_to_clipboard(nullptr, testing::noisy_picture(2, 2));
  // The holder is released and joined before the result is checked, so a failed assertion cannot
  // leave it waiting.
  SetEvent(release);
  holder.join();
  CloseHandle(opened);
  CloseHandle(release);
  ASSERT_FALSE(copied);
  // The error must carry the operating system's error text.
  EXPECT_NE(copied.error().message.find("(os error"), std::string::npos) << copied.error().message;
}

}  // namespace
}  // namespace nesk::core
