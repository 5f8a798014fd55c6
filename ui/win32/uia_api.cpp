/*
 * Loads uiautomationcore.dll from the system directory once and resolves each provider function
 * into UiaApi, leaving a slot null when the module or that export is missing.
 */
#include "ui/win32/uia_api.h"

namespace nesk::ui::win32 {
namespace {

UiaApi load_api() {
  UiaApi api;
  const HMODULE module = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Without the module every slot stays null, and listening() reports false.
  if (module == nullptr) return api;
  load_function(module, "UiaReturnRawElementProvider", api.return_raw_element_provider);
  load_function(module, "UiaHostProviderFromHwnd", api.host_provider_from_hwnd);
  load_function(module, "UiaRaiseAutomationEvent", api.raise_automation_event);
  load_function(module, "UiaRaiseAutomationPropertyChangedEvent", api.raise_property_changed_event);
  load_function(module, "UiaRaiseStructureChangedEvent", api.raise_structure_changed_event);
  load_function(module, "UiaClientsAreListening", api.clients_are_listening);
  load_function(module, "UiaDisconnectProvider", api.disconnect_provider);
  return api;
}

}  // namespace

const UiaApi& uia_api() {
  // A function-local static: the lookup runs once, even if the first calls come at the same time.
  static const UiaApi api = load_api();  // the module stays loaded for the process
  return api;
}

}  // namespace nesk::ui::win32
