#include <windows.h>

#include "tray/run_resident.h"
#include "update/update_endpoint.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  nesk::tray::ResidentOptions options;
  options.endpoint = nesk::update::shipped_endpoint();
  options.show_error = [](HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), L"tavrin.nesk", MB_ICONERROR | MB_OK);
  };
  const int code = nesk::tray::run_resident(options);
  // An update check may still run: end the process here rather than unwinding around it.
  ExitProcess(static_cast<UINT>(code));
}
