// The Windows program's entry: a GUI-subsystem process, so failures are told
// in a message box, never on a console.
#include <windows.h>

#include <string>

#include "core/app_context.h"
#include "platform/host.h"
#include "platform/win32/com.h"

namespace {

tekrin::LogSink debugger_log() {
  return [](tekrin::LogLevel level, std::string_view message) {
    static constexpr const char* kLevels[] = {"debug", "info", "warning", "error"};
    const std::string line =
        std::string("tekrin ") + kLevels[static_cast<int>(level)] + ": " + std::string(message) + "\n";
    OutputDebugStringW(tekrin::platform::widen(line).c_str());
  };
}

}  // namespace

int main() {
  std::string error;
  auto context = tekrin::build_context(tekrin::embedded_assets(), debugger_log(), error);
  if (!context) {
    const std::wstring text = tekrin::platform::widen("running the application failed: " + error);
    MessageBoxW(nullptr, text.c_str(), L"Tekrin", MB_OK | MB_ICONERROR);
    return 1;
  }
  return tekrin::platform::run(*context);
}
