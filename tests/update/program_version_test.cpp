/*
 * Reads the Windows version resource of each built program and checks it against CURRENT_VERSION.
 * VersionResource loads the whole resource block once. It then answers queries for the fixed
 * binary part and for named strings of the first listed language. packed turns a dotted version
 * into the same 64-bit layout as the fixed part, so the two can be compared as integers. A last
 * test checks that the update check's parser accepts CURRENT_VERSION.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "update/release.h"
#include "update/semantic_version.h"

namespace nesk::update {
namespace {

// The version resource of a built program, as Explorer and installers read it.
class VersionResource {
 public:
  // A size of 0 means the file has no version resource or cannot be read. In that case data_ stays
  // empty and present() is false.
  explicit VersionResource(const std::wstring& file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return;
    data_.resize(size);
    // A failed read clears the buffer, so a half-filled block is never queried.
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data_.data())) data_.clear();
  }

  bool present() const { return !data_.empty(); }

  const VS_FIXEDFILEINFO* fixed() const {
    void* value = nullptr;
    UINT length = 0;
    // The root path "\\" yields the VS_FIXEDFILEINFO block. A shorter result is treated as absent.
    if (!VerQueryValueW(data_.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(value);
  }

  // A string of the first language the resource lists; empty when missing.
  std::string text(const wchar_t* name) const {
    void* value = nullptr;
    UINT length = 0;
    // The translation table holds pairs of WORDs (language, code page); at least one pair of 4
    // bytes is needed, and only the first is used.
    if (!VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4) return {};
    const auto* translation = static_cast<const WORD*>(value);
    wchar_t block[64];
    // Builds a path such as \StringFileInfo\04090000\FileVersion: the two WORDs as four hex digits
    // each, then the string name.
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1], name);
    if (!VerQueryValueW(data_.data(), block, &value, &length) || length == 0) return {};
    return core::utf8_lossy(static_cast<const wchar_t*>(value));
  }

 private:
  std::vector<std::byte> data_;
};

// "1.2.3" as the fixed part of a version resource holds it: major.minor, patch.0.
std::uint64_t packed(std::string_view version) {
  // Each part is parsed and then one separator character is skipped; parts that are missing or not
  // digits stay 0.
  std::uint64_t parts[3] = {};
  const char* at = version.data();
  const char* end = version.data() + version.size();
  for (std::uint64_t& part : parts) {
    at = std::from_chars(at, end, part).ptr;
    if (at != end) ++at;
  }
  // "1.2.3" becomes 0x0001000200030000: the high DWORD is major<<16|minor and the low DWORD is
  // patch<<16|0, matching dwFileVersionMS/LS.
  return parts[0] << 48 | parts[1] << 32 | parts[2] << 16;
}

TEST(ProgramVersion, BothProgramsCarryTheCurrentVersion) {
  const struct {
    const char* name;
    const char* description;
  } programs[] = {{"nesk.exe", "tavrin.nesk"}, {"nesk-studio.exe", "tavrin.nesk studio"}};
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    // NESK_DIST is a build-time macro naming the folder that holds the built programs.
    const VersionResource resource(std::wstring(NESK_DIST) + L"\\" + core::to_wide(program.name));
    ASSERT_TRUE(resource.present());
    const VS_FIXEDFILEINFO* fixed = resource.fixed();
    ASSERT_NE(fixed, nullptr);
    // 0xFEEF04BD is the fixed signature every VS_FIXEDFILEINFO carries; a different value means
    // the block was not read correctly.
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Joins the MS and LS halves into one 64-bit value so that all four version numbers are
    // compared at once against packed().
    EXPECT_EQ((std::uint64_t{fixed->dwFileVersionMS} << 32 | fixed->dwFileVersionLS), packed(CURRENT_VERSION));
    EXPECT_EQ((std::uint64_t{fixed->dwProductVersionMS} << 32 | fixed->dwProductVersionLS), packed(CURRENT_VERSION));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(resource.text(L"FileVersion"), CURRENT_VERSION);
    EXPECT_EQ(resource.text(L"ProductVersion"), CURRENT_VERSION);
    EXPECT_EQ(resource.text(L"ProductName"), "tavrin.nesk");
    EXPECT_EQ(resource.text(L"FileDescription"), program.description);
    EXPECT_EQ(resource.text(L"OriginalFilename"), program.name);
  }
}

// The version the programs report is one the update check can compare.
TEST(ProgramVersion, CurrentVersionIsOneTheUpdateCheckCanCompare) {
  // The test passes only if parse_semantic_version returns a result that tests true; the operator
  // prints the version when it fails.
  EXPECT_TRUE(parse_semantic_version(CURRENT_VERSION)) << CURRENT_VERSION;
}

}  // namespace
}  // namespace nesk::update
