#include "studio/capture/capture_exports.h"

#include <string>

#include "core/unicode.h"

namespace nesk::studio {

core::Result<void*> find_export(const wchar_t* dll, const char* name) {
  // System DLLs only: never from the program's own folder.
  HMODULE module = GetModuleHandleW(dll);
  if (module == nullptr) module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) {
    core::Error error = core::last_os_error();
    return core::Error{core::utf8_lossy(dll) + " not available", {error.message}};
  }
  // The module stays loaded for the life of the process, like a static import would.
  FARPROC function = GetProcAddress(module, name);
  if (function == nullptr) {
    core::Error error = core::last_os_error();
    return core::Error{std::string(name) + " missing from " + core::utf8_lossy(dll), {error.message}};
  }
  return reinterpret_cast<void*>(function);
}

}  // namespace nesk::studio
