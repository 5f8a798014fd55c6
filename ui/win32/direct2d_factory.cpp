/*
 * Creates the process's single-threaded Direct2D factory with the debug layer off, turning a
 * failed HRESULT into an error that names this step.
 */
#include "ui/win32/direct2d_factory.h"

#include "ui/win32/hresult.h"

namespace nesk::ui::win32 {

core::Result<core::ComPtr<ID2D1Factory>> create_direct2d_factory() {
  core::ComPtr<ID2D1Factory> factory;
  D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
  const HRESULT hr =
      D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), &options, factory.put_void());
  if (FAILED(hr)) return hresult_error("creating the Direct2D factory", hr);
  return factory;
}

}  // namespace nesk::ui::win32
