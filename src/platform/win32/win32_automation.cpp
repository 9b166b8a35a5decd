// The Wine tests' build: links and notifications are written to the files
// the test names instead of reaching the machine's shell.
#include <windows.h>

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

}  // namespace tekrin::platform::variant
