/*
 * Looks up an RCDATA resource in the running executable's own module and returns a view of its
 * bytes. The view is empty when finding, loading or locking the resource fails.
 */
#include "core/resource.h"

#include <windows.h>

namespace nesk::core {

std::span<const std::uint8_t> program_resource(const wchar_t* name) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC resource = FindResourceW(module, name, RT_RCDATA);
  if (resource == nullptr) return {};
  const HGLOBAL loaded = LoadResource(module, resource);
  if (loaded == nullptr) return {};
  const void* bytes = LockResource(loaded);
  if (bytes == nullptr) return {};
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, resource)};
}

}  // namespace nesk::core
