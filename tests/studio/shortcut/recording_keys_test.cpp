/*
 * Checks the pure rules that turn key messages into a recording outcome. recording_key sorts a
 * message into one of four results. A non-key message is NotAKey. Escape in any key message
 * cancels. A modifier or an ordinary key's release is swallowed. A press is recorded, and so is
 * Print Screen's release. held_modifiers reads the generic key states through the scripted
 * desktop, and modifier_bits packs them with Alt 1, Ctrl 2, Shift 4 and Win 8. forwarded_hotkey
 * accepts a resident-forwarded pair only if it equals the registered hotkey and carries no bits
 * outside the known modifiers.
 */
#include "studio/shortcut/recording_keys.h"

#include <gtest/gtest.h>

#include "studio/shortcut/fake_panel_window.h"

namespace nesk::studio::shortcut {
namespace {

// By the expected bits below, ALT packs to 1, CTRL_SHIFT to 2 + 4 = 6, WIN to 8 and ALL to 15.
constexpr HeldModifiers NONE{};
constexpr HeldModifiers CTRL_SHIFT{.ctrl = true, .shift = true};
constexpr HeldModifiers ALT{.alt = true};
constexpr HeldModifiers WIN{.win = true};
constexpr HeldModifiers ALL{.alt = true, .ctrl = true, .shift = true, .win = true};
// The plain and the system forms of press and release. Alt combinations arrive as the system form.
constexpr UINT KEY_MESSAGES[] = {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP};

// Shorthand for the expected outcome. A recorded key carries its modifier bits and virtual key;
// every other action carries an empty hotkey.
RecordingKey record(std::uint32_t mods, std::uint32_t vk) { return {RecordingKeyAction::Record, {mods, vk}}; }
RecordingKey only(RecordingKeyAction action) { return {action, {}}; }

TEST(RecordingKeys, EachKeyMessageIsSwallowedCancelsOrRecords) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wparam;
    HeldModifiers held;
    RecordingKey outcome;
  };
  // Keys like a lone letter or Ctrl+F12 are still recorded here. Refusing them is left to a later
  // step. Only the low word of wparam is the key, so 0x10053 records 0x53.
  const Case cases[] = {
      {"Ctrl+Shift+S", WM_KEYDOWN, 'S', CTRL_SHIFT, record(6, 0x53)},
      {"Alt+A arrives as a system key", WM_SYSKEYDOWN, 'A', ALT, record(1, 0x41)},
      {"Win+D", WM_KEYDOWN, 'D', WIN, record(8, 0x44)},
      {"every modifier", WM_KEYDOWN, 'K', ALL, record(15, 0x4B)},
      {"F5 alone", WM_KEYDOWN, VK_F5, NONE, record(0, 0x74)},
      {"Ctrl+F12 is recorded, refused later", WM_KEYDOWN, VK_F12, {.ctrl = true}, record(2, 0x7B)},
      {"A alone is recorded, refused later", WM_KEYDOWN, 'A', NONE, record(0, 0x41)},
      {"Print Screen from its release", WM_KEYUP, VK_SNAPSHOT, NONE, record(0, 0x2C)},
      {"Alt+Print Screen from its release", WM_SYSKEYUP, VK_SNAPSHOT, ALT, record(1, 0x2C)},
      {"Print Screen press, where one arrives", WM_KEYDOWN, VK_SNAPSHOT, NONE, record(0, 0x2C)},
      {"Pause is no modifier", WM_KEYDOWN, VK_PAUSE, NONE, record(0, 0x13)},
      {"the menu key is no modifier", WM_KEYDOWN, VK_APPS, CTRL_SHIFT, record(6, 0x5D)},
      {"only the low word is the key", WM_KEYDOWN, 0x10053, CTRL_SHIFT, record(6, 0x53)},
      {"release of an ordinary key", WM_KEYUP, 'S', CTRL_SHIFT, only(RecordingKeyAction::Swallow)},
      {"system release of an ordinary key", WM_SYSKEYUP, 'S', ALT, only(RecordingKeyAction::Swallow)},
      {"characters are not key messages", WM_CHAR, 'S', NONE, only(RecordingKeyAction::NotAKey)},
      {"mouse messages are not key messages", WM_LBUTTONDOWN, 0, NONE, only(RecordingKeyAction::NotAKey)},
  };
  for (const Case& c : cases) EXPECT_EQ(recording_key(c.message, c.wparam, c.held), c.outcome) << c.what;
}

TEST(RecordingKeys, ModifiersAloneAreSwallowedAndEscapeCancelsInEveryKeyMessage) {
  // Both the generic and the left and right codes of every modifier are swallowed, even with all
  // modifiers held.
  const WPARAM modifiers[] = {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, VK_RWIN,
                              VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU};
  for (const UINT message : KEY_MESSAGES) {
    for (const WPARAM vk : modifiers) {
      EXPECT_EQ(recording_key(message, vk, ALL), only(RecordingKeyAction::Swallow)) << message << " " << vk;
    }
    // Escape cancels in all four message kinds, whatever modifiers are held.
    EXPECT_EQ(recording_key(message, VK_ESCAPE, NONE), only(RecordingKeyAction::Cancel)) << message;
    EXPECT_EQ(recording_key(message, VK_ESCAPE, CTRL_SHIFT), only(RecordingKeyAction::Cancel)) << message;
  }
}

TEST(RecordingKeys, ModifiersComeFromTheKeyStatesEitherWindowsKeyCounting) {
  struct Case {
    std::set<int> down;
    HeldModifiers held;
    std::uint32_t bits;
  };
  // Either Windows key sets win. In the last case, VK_LSHIFT and 'S' are down but not the generic
  // VK_SHIFT, and no modifier is seen.
  const Case cases[] = {
      {{}, NONE, 0},
      {{VK_MENU}, ALT, 1},
      {{VK_CONTROL, VK_SHIFT}, CTRL_SHIFT, 6},
      {{VK_LWIN}, WIN, 8},
      {{VK_RWIN}, WIN, 8},
      {{VK_MENU, VK_CONTROL, VK_SHIFT, VK_RWIN}, ALL, 15},
      {{VK_LSHIFT, 'S'}, NONE, 0},  // the generic key states are what count
  };
  for (const Case& c : cases) {
    // The fake serves key_down from the same down set, so the case's keys are the only state the
    // reader sees.
    FakeDesktop fake;
    fake.down = c.down;
    const HeldModifiers held = held_modifiers(fake.system());
    EXPECT_EQ(held, c.held);
    EXPECT_EQ(modifier_bits(held), c.bits);
  }
}

TEST(RecordingKeys, AForwardedHotkeyMustBeTheRegisteredPairWithKnownModifiers) {
  const core::Hotkey registered{6, 0x34};
  struct Case {
    const char* what;
    WPARAM wparam;
    LPARAM lparam;
    std::optional<core::Hotkey> registered;
    std::optional<core::Hotkey> taken;
  };
  // The pair must match exactly. MOD_NOREPEAT or the unknown bit 0x100 in 0x106 rejects it, as do
  // bits above 32 in either word and a negative key. Nothing registered rejects every pair.
  const Case cases[] = {
      {"the registered pair", 6, 0x34, registered, registered},
      {"Print Screen registered", 0, 0x2C, core::Hotkey{0, 0x2C}, core::Hotkey{0, 0x2C}},
      {"another key", 6, 0x35, registered, std::nullopt},
      {"other modifiers", 2, 0x34, registered, std::nullopt},
      {"the no-repeat bit is never forwarded", 6 | MOD_NOREPEAT, 0x34, registered, std::nullopt},
      {"unknown modifier bits", 0x106, 0x34, registered, std::nullopt},
      {"modifier bits above the low 32", (WPARAM{1} << 32) | 6, 0x34, registered, std::nullopt},
      {"key bits above the low 32", 6, static_cast<LPARAM>((std::uint64_t{1} << 32) | 0x34), registered,
       std::nullopt},
      {"a negative key", 6, -1, registered, std::nullopt},
      {"nothing registered", 0, 0x2C, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(forwarded_hotkey(c.wparam, c.lparam, c.registered), c.taken) << c.what;
}

}  // namespace
}  // namespace nesk::studio::shortcut
