// The Wine tests' build: links and notifications are written to the files
// the test names instead of reaching the machine's shell.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/win32/com.h"
#include "platform/win32/win32_variant.h"

namespace tekrin::platform::variant {
namespace {

bool append_line(const wchar_t* variable, const std::string& line) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(variable, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  if (FILE* f = _wfopen(path, L"ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
  return true;
}

}  // namespace

bool divert_open(const std::string& uri) { return append_line(L"TEKRIN_TEST_OPEN_LOG", uri); }

bool divert_notification(const Notification& notification) {
  return append_line(L"TEKRIN_TEST_NOTIFY_LOG",
                     nlohmann::json{{"title", notification.title}, {"body", notification.body}}.dump());
}

// Each call to the notification area, with what Windows answered, as one JSON line
// in the file TEKRIN_TEST_SHELL_LOG names; the call itself goes to the shell as in
// the shipped program.
bool notify_icon(DWORD message, NOTIFYICONDATAW& data) {
  const bool done = Shell_NotifyIconW(message, &data) != FALSE;
  static constexpr const char* kMessages[] = {"add", "modify", "delete", "focus", "version"};
  nlohmann::json call{{"call", message < 5 ? kMessages[message] : "other"},
                      {"window", reinterpret_cast<std::uintptr_t>(data.hWnd)},
                      {"id", data.uID},
                      {"done", done}};
  if (data.uFlags & NIF_MESSAGE) call["callbackMessage"] = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) call["icon"] = data.hIcon != nullptr;
  if (data.uFlags & NIF_TIP) call["tip"] = narrow(data.szTip);
  if (data.uFlags & NIF_INFO) {
    call["infoTitle"] = narrow(data.szInfoTitle);
    call["info"] = narrow(data.szInfo);
    call["balloonIcon"] = data.hBalloonIcon != nullptr;
  }
  if (message == NIM_SETVERSION) call["version"] = data.uVersion;
  append_line(L"TEKRIN_TEST_SHELL_LOG", call.dump());
  return done;
}

}  // namespace tekrin::platform::variant
