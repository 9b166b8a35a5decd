// The Wine tests' build: links and notifications are written to the files
// the test names instead of reaching the machine's shell. The save dialog is
// answered from a file the test writes ("save PATH" or "cancel"), and both
// dialogs are recorded instead of shown.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <filesystem>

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

std::wstring variable(const wchar_t* name) {
  wchar_t value[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
  return n == 0 || n >= MAX_PATH ? std::wstring() : std::wstring(value, n);
}

std::string read_answer(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  auto answer = text.str();
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  return answer;
}

}  // namespace

bool divert_save_dialog(const SaveFileRequest& request, SaveChoice& choice) {
  const auto answer_file = variable(L"TEKRIN_TEST_SAVE_ANSWER");
  if (answer_file.empty()) return false;
  append_line(
      L"TEKRIN_TEST_DIALOG_LOG",
      nlohmann::json{{"dialog", "save"}, {"suggestedName", request.suggested_name}, {"mimeType", request.mime_type}}
          .dump());
  const auto answer = read_answer(answer_file);
  if (answer.starts_with("save ")) {
    choice = {DialogAnswer::Accepted, std::filesystem::path(widen(answer.substr(5)))};
  } else {
    choice = {DialogAnswer::Cancelled, {}};
  }
  return true;
}

bool divert_print() { return append_line(L"TEKRIN_TEST_DIALOG_LOG", nlohmann::json{{"dialog", "print"}}.dump()); }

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
