#pragma once

#include "ui/win32/uia_declarations.h"

namespace nesk::ui::win32 {

// The provider side of uiautomationcore.dll, looked up once per process. A function the system
// lacks stays null, and what needs it is left out: a window without WM_GETOBJECT's answer, a
// frame without events.
struct UiaApi {
  uia::ReturnRawElementProviderFn return_raw_element_provider = nullptr;
  uia::HostProviderFromHwndFn host_provider_from_hwnd = nullptr;
  uia::RaiseAutomationEventFn raise_automation_event = nullptr;
  uia::RaisePropertyChangedEventFn raise_property_changed_event = nullptr;
  uia::RaiseStructureChangedEventFn raise_structure_changed_event = nullptr;
  uia::ClientsAreListeningFn clients_are_listening = nullptr;
  uia::DisconnectProviderFn disconnect_provider = nullptr;

  bool listening() const { return clients_are_listening != nullptr && clients_are_listening(); }
};

const UiaApi& uia_api();

// Sets `slot` to the module's export of that name, or to null.
template <class F>
void load_function(HMODULE module, const char* name, F& slot) {
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace nesk::ui::win32
