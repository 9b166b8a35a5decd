// One window per user: a named mutex of the user's own marks the running
// program, and a later start posts it a message to come forward, then ends.
#include <windows.h>

// After windows.h, which they need.
#include <commctrl.h>
#include <sddl.h>

#include "platform/win32/win32_host.h"

namespace tekrin::platform {
namespace {

constexpr UINT_PTR kComeForwardSubclassId = 2;

std::wstring user_sid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  std::wstring sid;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  LPWSTR text = nullptr;
  if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
    sid = text;
    LocalFree(text);
  }
  CloseHandle(token);
  return sid;
}

UINT come_forward_message(const AppContext& context) {
  return RegisterWindowMessageW(widen(std::string(context.identity.identifier) + ".come-forward").c_str());
}

LRESULT CALLBACK on_come_forward_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                         DWORD_PTR data) {
  auto* host = reinterpret_cast<Host*>(data);
  if (message == come_forward_message(*host->context)) {
    bring_forward(window);
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, on_come_forward_message, id);
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace

bool hand_over_to_running_window(const AppContext& context) {
  // Local: one per session, and the user's SID in the name keeps another
  // user's program, in a session of its own, out of the question.
  const std::wstring name = L"Local\\" + widen(context.identity.identifier) + L"-" + user_sid();
  // Held until the process ends; the system releases it then.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS) return false;
  CloseHandle(mutex);
  context.log(LogLevel::Info, "the program already runs for this user: its window is brought forward");
  // The first start may still be making its window.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (HWND running = FindWindowW(kMainWindowClass, nullptr)) {
      DWORD process = 0;
      GetWindowThreadProcessId(running, &process);
      // This start came from the user, so it may hand the foreground on.
      AllowSetForegroundWindow(process);
      PostMessageW(running, come_forward_message(context), 0, 0);
      return true;
    }
    Sleep(50);
  }
  return true;
}

void listen_for_later_starts(Host& host) {
  SetWindowSubclass(host.window, on_come_forward_message, kComeForwardSubclassId, reinterpret_cast<DWORD_PTR>(&host));
}

}  // namespace tekrin::platform
