/*
 * Builds the readable text of an Error by chaining its causes, and turns a Windows error code into
 * an Error carrying the system's message for that code.
 */
#include "core/error.h"

#include <windows.h>

#include "core/unicode.h"

namespace nesk::core {

std::string Error::full_text() const {
  std::string text = message;
  for (const std::string& cause : causes) {
    text += ": ";
    text += cause;
  }
  return text;
}

Error os_error(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer
  // through &buffer, hence the cast; LocalFree releases it below.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length != 0 && buffer != nullptr) text.assign(buffer, length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && iswspace(text.back())) text.pop_back();
  std::string message = utf8_lossy(text);
  // A code the system has no text for is shown by its number alone.
  if (!message.empty()) message += ' ';
  return Error{message + "(os error " + std::to_string(code) + ")", {}};
}

Error last_os_error() { return os_error(GetLastError()); }

}  // namespace nesk::core
