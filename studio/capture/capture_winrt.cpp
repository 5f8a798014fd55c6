/*
 * Resolves combase.dll's WinRT entry points by name at run time and calls them, so the capture can
 * enter and leave a multithreaded apartment and fetch activation factories without linking to
 * them. Each wrapper resolves its exports once, into function-local statics, on its first call. A
 * missing export makes the wrapper return E_NOTIMPL, or do nothing for uninitialize.
 */
#include "studio/capture/capture_winrt.h"

#include <roapi.h>
#include <winstring.h>

#include <cwchar>

#include "studio/capture/capture_exports.h"

namespace nesk::studio {
namespace {

using RoInitializeFn = HRESULT(WINAPI*)(RO_INIT_TYPE);
using RoUninitializeFn = void(WINAPI*)();
using RoGetActivationFactoryFn = HRESULT(WINAPI*)(HSTRING, REFIID, void**);
using WindowsCreateStringReferenceFn = HRESULT(WINAPI*)(PCWSTR, UINT32, HSTRING_HEADER*, HSTRING*);

template <class F>
F combase(const char* name) {
  core::Result<void*> found = find_export(L"combase.dll", name);
  // An unresolved export yields nullptr, which every wrapper checks before calling.
  return found ? export_cast<F>(found.value()) : nullptr;
}

}  // namespace

HRESULT winrt_initialize_multithreaded() {
  static const RoInitializeFn initialize = combase<RoInitializeFn>("RoInitialize");
  return initialize != nullptr ? initialize(RO_INIT_MULTITHREADED) : E_NOTIMPL;
}

void winrt_uninitialize() {
  static const RoUninitializeFn uninitialize = combase<RoUninitializeFn>("RoUninitialize");
  if (uninitialize != nullptr) uninitialize();
}

HRESULT winrt_activation_factory(const wchar_t* class_name, REFIID iid, void** factory) {
  static const WindowsCreateStringReferenceFn make_reference =
      combase<WindowsCreateStringReferenceFn>("WindowsCreateStringReference");
  static const RoGetActivationFactoryFn get_factory = combase<RoGetActivationFactoryFn>("RoGetActivationFactory");
  if (factory == nullptr) return E_POINTER;
  *factory = nullptr;
  if (make_reference == nullptr || get_factory == nullptr) return E_NOTIMPL;
  HSTRING_HEADER header;
  HSTRING name = nullptr;
  // The string reference borrows class_name without copying it, so class_name must stay valid and
  // null-terminated until get_factory returns; header lives on this stack frame for that span too.
  const HRESULT made = make_reference(class_name, static_cast<UINT32>(std::wcslen(class_name)), &header, &name);
  if (FAILED(made)) return made;
  return get_factory(name, iid, factory);
}

}  // namespace nesk::studio
