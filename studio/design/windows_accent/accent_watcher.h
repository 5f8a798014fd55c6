#pragma once

#include "ui/view/globals.h"
#include "ui/view/signal_channel.h"
#include "ui/view/ui_task.h"

namespace nesk::studio::design {

// Keeps the WindowsAccentColour global current: at each ColorValuesChanged signal it reads the
// accent from the global's UISettings object and updates the global when the colour changed.
// A colour Windows stops reporting stays as it was. Ends when the channel closes.
ui::UiTask accent_watcher(ui::SignalReceiver receiver, ui::Globals& globals);

}  // namespace nesk::studio::design
