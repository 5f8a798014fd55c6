#pragma once

#include <windows.h>

namespace nesk::studio {

// RoInitialize(RO_INIT_MULTITHREADED), RoUninitialize and RoGetActivationFactory, called through
// combase.dll's exports found at run time. When an export is missing, the calls fail with
// E_NOTIMPL (RoUninitialize does nothing).
HRESULT winrt_initialize_multithreaded();
void winrt_uninitialize();
HRESULT winrt_activation_factory(const wchar_t* class_name, REFIID iid, void** factory);

}  // namespace nesk::studio
