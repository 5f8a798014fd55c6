/*
 * Checks that key names come from the virtual-key code, and that the dispatcher reports modifier
 * changes as ModifiersChangedEvent rather than as pressed keys. The first test maps codes to
 * names, and the code 0xFF comes back as "vk-ff". The second feeds one Dispatcher a sequence of
 * key_down, key_up and pointer calls against one rendered frame. The root's two listeners record,
 * in order, every event they receive.
 */
#include "ui/input/key_names.h"

#include <gtest/gtest.h>

#include "render.h"
#include "ui/input/dispatcher.h"

namespace nesk::ui {
namespace {

TEST(KeyNames, ComeFromTheVirtualKeyNotTheLayout) {
  struct Case {
    std::uint32_t vk;
    const char* name;
  } cases[] = {
      {0x43, "c"},      {0x5A, "z"},         {0x30, "0"},     {0x39, "9"},     {0x1B, "escape"}, {0x0D, "enter"},
      {0x09, "tab"},    {0x20, "space"},     {0x25, "left"},  {0x28, "down"},  {0x70, "f1"},     {0x87, "f24"},
      {0x60, "numpad0"}, {0x2E, "delete"},   {0x08, "backspace"}, {0xBD, "-"}, {0xDB, "["},      {0xA2, "control"},
      {0xFF, "vk-ff"},
  };
  // The code is streamed after the check, so a mismatch says which case failed.
  for (const Case& c : cases) EXPECT_EQ(key_name(c.vk), c.name) << c.vk;
}

TEST(KeyNames, ModifierKeysChangeModifiersInsteadOfPressingKeys) {
  std::vector<std::string> seen;
  auto view = [&] {
    return div().id("root")
        .on_modifiers_changed([&](const ModifiersChangedEvent& e) {
          seen.push_back(std::string("mods:") + (e.modifiers.control ? "C" : "") + (e.modifiers.shift ? "S" : ""));
        })
        .on_key_down(Phase::Bubble, [&](const KeyDownEvent& e, EventContext&) {
          seen.push_back("key:" + e.key + (e.modifiers.control ? "+C" : "") + (e.repeat ? " repeat" : ""));
        });
  };
  Frame frame = testing::render(view());
  Dispatcher dispatcher;
  dispatcher.key_down(frame, 0xA2, {.control = true}, false);  // left Ctrl
  dispatcher.key_down(frame, 0x11, {.control = true}, true);   // its auto-repeat: no change
  dispatcher.key_down(frame, 0x43, {.control = true}, false);  // Ctrl+C
  dispatcher.key_down(frame, 0x43, {.control = true}, true);
  dispatcher.key_down(frame, 0x10, {.control = true, .shift = true}, false);
  dispatcher.key_up(frame, 0xA2, {.shift = true});
  dispatcher.key_up(frame, 0x43, {.shift = true});  // releasing a plain key tells nothing
  // Seven key calls leave five entries. The repeated modifier press and the release of the plain
  // key add nothing. The Ctrl+C repeat is still a key event, marked repeat. Releasing control
  // leaves shift, hence mods:S.
  EXPECT_EQ(seen, (std::vector<std::string>{"mods:C", "key:c+C", "key:c+C repeat", "mods:CS", "mods:S"}));

  PointerEvent move = testing::move(5, 5);
  move.modifiers.control = true;  // Ctrl went down while another window had the keyboard
  // The move's modifiers differ from the last known set, so one change is reported. The identical
  // second move reports none, which keeps the count at six.
  dispatcher.pointer(frame, move);
  dispatcher.pointer(frame, move);
  EXPECT_EQ(seen.back(), "mods:C");
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace nesk::ui
