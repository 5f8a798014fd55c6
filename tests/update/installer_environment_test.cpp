/*
 * Checks that installer_environment turns a list of entries into a Windows environment block:
 * every NESK_UPDATE_* entry, in any letter case, is replaced by NESK_UPDATE_DIR and
 * NESK_UPDATE_PID, entries are sorted, and the block ends with two nulls.
 */
#include "update/installer_environment.h"

#include <gtest/gtest.h>

namespace nesk::update {
namespace {

// Splits the block at each null and stops at the empty entry that closes it.
std::vector<std::wstring> entries_of(const std::wstring& block) {
  std::vector<std::wstring> entries;
  for (std::size_t at = 0; at < block.size() && block[at] != L'\0';) {
    const std::size_t end = block.find(L'\0', at);
    entries.push_back(block.substr(at, end - at));
    at = end + 1;
  }
  return entries;
}

TEST(InstallerEnvironment, ReplacesUpdateVariablesAndSorts) {
  const std::wstring block = installer_environment(
      {L"=C:=C:\\work", L"windir=C:\\windows", L"nesk_update_dir=stale", L"NESK_UPDATE_OTHER=x", L"Path=C:\\bin",
       L"NESK_UPDATER=kept", L"ALLUSERSPROFILE=C:\\ProgramData"},
      L"C:\\Program Files\\nesk", 4242);
  ASSERT_GE(block.size(), 2u);
  EXPECT_EQ(block.substr(block.size() - 2), std::wstring(L"\0\0", 2));
  // NESK_UPDATER is kept since it lacks the NESK_UPDATE_ prefix, and it sorts before
  // NESK_UPDATE_DIR because, upper-cased, 'R' precedes '_'.
  EXPECT_EQ(entries_of(block), (std::vector<std::wstring>{
                                   L"=C:=C:\\work", L"ALLUSERSPROFILE=C:\\ProgramData", L"NESK_UPDATER=kept",
                                   L"NESK_UPDATE_DIR=C:\\Program Files\\nesk", L"NESK_UPDATE_PID=4242",
                                   L"Path=C:\\bin", L"windir=C:\\windows"}));
}

TEST(InstallerEnvironment, EmptyEnvironmentGetsJustTheTwo) {
  const std::wstring block = installer_environment({}, L"D:\\nesk", 7);
  // 43 characters: "NESK_UPDATE_DIR=D:\nesk" is 23 plus its null, "NESK_UPDATE_PID=7" is 17 plus
  // its null, and one more null ends the block.
  EXPECT_EQ(block, std::wstring(L"NESK_UPDATE_DIR=D:\\nesk\0NESK_UPDATE_PID=7\0\0", 43));
}

}  // namespace
}  // namespace nesk::update
