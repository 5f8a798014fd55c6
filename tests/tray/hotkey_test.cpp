/*
 * Checks the tray hotkey helpers: the value check, refusal before any system call, how the query
 * value and the conflict flag follow the state, and how set_hotkey alternates registration ids.
 */
#include "tray/hotkey.h"

#include <gtest/gtest.h>

namespace nesk::tray {
namespace {

TEST(Hotkey, ValuesOutsideTheRegistrableRangeAreRefused) {
  // The edges shown: mods 0xF pass while 0x10 and 0x4000 fail; keys 0x08 and 0xFE pass while 0,
  // 0x07 and 0xFF fail.
  EXPECT_TRUE(hotkey_values_valid(0, 0x2C));
  EXPECT_TRUE(hotkey_values_valid(0xF, 0x08));
  EXPECT_TRUE(hotkey_values_valid(6, 0xFE));
  EXPECT_FALSE(hotkey_values_valid(0x10, 0x2C));
  EXPECT_FALSE(hotkey_values_valid(0x4000, 0x2C));
  EXPECT_FALSE(hotkey_values_valid(0, 0));
  EXPECT_FALSE(hotkey_values_valid(0, 0x07));
  EXPECT_FALSE(hotkey_values_valid(0, 0xFF));
}

TEST(Hotkey, InvalidValuesNeverReachTheSystem) {
  ResidentState state;
  // A null window would register a thread hotkey: refusal must come before any system call.
  EXPECT_FALSE(set_hotkey(nullptr, state, 0x101, 0));
  EXPECT_FALSE(state.registered_hotkey);
}

TEST(Hotkey, QueryAndConflictFollowTheRegistration) {
  ResidentState state;
  EXPECT_EQ(query_hotkey(state), 0);
  EXPECT_TRUE(hotkey_conflict(state));
  state.registered_hotkey = RegisteredHotkey{1, 6, 0x34};
  // Mods 6 and key 0x34 pack as (6 << 16) | 0x34 = 0x60034. A conflict is reported with nothing
  // registered, and stays until a wanted hotkey equal to the registration is set.
  EXPECT_EQ(query_hotkey(state), (6 << 16) | 0x34);
  EXPECT_TRUE(hotkey_conflict(state));
  state.wanted_hotkey = WantedHotkey{6, 0x34};
  EXPECT_FALSE(hotkey_conflict(state));
}

TEST(Hotkey, NewRegistrationsAlternateIds) {
  ResidentState state;
  ASSERT_TRUE(set_hotkey(nullptr, state, MOD_CONTROL | MOD_ALT | MOD_SHIFT, 0x71));
  EXPECT_EQ(state.registered_hotkey->id, 1);
  ASSERT_TRUE(set_hotkey(nullptr, state, MOD_CONTROL | MOD_ALT | MOD_SHIFT, 0x72));
  EXPECT_EQ(state.registered_hotkey->id, 2);
  EXPECT_TRUE(set_hotkey(nullptr, state, MOD_CONTROL | MOD_ALT | MOD_SHIFT, 0x72));
  EXPECT_EQ(state.registered_hotkey->id, 2);
  ASSERT_TRUE(set_hotkey(nullptr, state, MOD_CONTROL | MOD_ALT | MOD_SHIFT, 0x73));
  EXPECT_EQ(state.registered_hotkey->id, 1);
  // The last registration, id 1, stays on this thread unless it is released here.
  UnregisterHotKey(nullptr, 1);
}

}  // namespace
}  // namespace nesk::tray
