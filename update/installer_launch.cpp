#include "update/installer_launch.h"

#include <windows.h>

#include "update/installer.h"
#include "update/installer_environment.h"

namespace nesk::update {

core::Status launch_installer(const UpdateEndpoint& endpoint, const Release& release,
                              const std::filesystem::path& updates_folder,
                              const std::filesystem::path& application_folder, unsigned long resident_pid) {
  if (core::Status verified = verify_release(release, endpoint.public_key); !verified) return verified;
  const auto newer = is_newer_release(release, CURRENT_VERSION);
  if (!newer) return newer.error();
  if (!newer.value()) return core::Error{"the installed version is current", {}};

  const std::filesystem::path program = updates_folder / INSTALLER_LOCAL_NAME;
  auto locked = verify_installer(release, program);
  if (!locked) return locked.error();

  // The full path as the application name and quoted as the first argument: both folders may
  // hold spaces, and an unquoted path would let Windows try its prefixes as programs.
  std::wstring command_line = L"\"" + program.wstring() + L"\" /S /UPDATE";
  std::wstring environment = installer_environment(current_environment(), application_folder.wstring(), resident_pid);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      environment.data(), nullptr, &startup, &process))
    return core::last_os_error();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {};
}

}  // namespace nesk::update
