#pragma once

#include <windows.h>

#include "core/error.h"

namespace nesk::studio {

// A function exported by a system DLL, found at run time. Used for the functions that Wine does
// not export (a static import would stop the program from loading there) and for combase's WinRT
// functions, whose import libraries name API sets that Wine lacks as files. A missing DLL or
// export is an error value.
// The address is returned untyped; export_cast gives it its function type.
core::Result<void*> find_export(const wchar_t* dll, const char* name);

template <class F>
F export_cast(void* address) {
  return reinterpret_cast<F>(address);
}

}  // namespace nesk::studio
