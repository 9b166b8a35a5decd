// Plays the user and the shell against an installed or running tekrin-desktop.exe
// for the Wine tests, printing one fact a line:
//   dialogs TIMEOUT_MS COUNT    reads COUNT dialogs in turn (title, texts) and presses OK on each
//   shortcut LNK                the shortcut's target and AppUserModelID
//   click-notification MESSAGE TIMEOUT_MS
//                               another window takes the foreground, then the notification
//                               area's click arrives as the shell sends it (MESSAGE is the
//                               icon's callback message); which window is in front after
//   second-start EXE TIMEOUT_MS another window takes the foreground, then EXE starts again;
//                               its exit code, the window in front and how many main windows
#include <windows.h>

// After windows.h, which they need.
#include <objbase.h>
#include <propkey.h>
#include <propvarutil.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

std::string narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::string text_of(HWND window) {
  wchar_t text[2048] = {};
  GetWindowTextW(window, text, 2048);
  return narrow(text);
}

std::string class_of(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return narrow(name);
}

void pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Polls, pumping this thread's messages, until the test holds or the time is up.
template <typename Test>
bool wait_until(DWORD timeout_ms, Test test) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (!test()) {
    if (GetTickCount64() >= deadline) return false;
    pump();
    Sleep(50);
  }
  return true;
}

HWND find_visible(const char* class_name, HWND after = nullptr) {
  HWND window = after;
  while ((window = FindWindowExW(nullptr, window, nullptr, nullptr)) != nullptr)
    if (IsWindowVisible(window) && class_of(window) == class_name) return window;
  return nullptr;
}

int count_windows(const char* class_name) {
  int n = 0;
  for (HWND w = find_visible(class_name); w; w = find_visible(class_name, w)) ++n;
  return n;
}

BOOL CALLBACK print_static(HWND child, LPARAM) {
  if (class_of(child) == "Static" && !text_of(child).empty()) std::printf("text %s\n", text_of(child).c_str());
  return TRUE;
}

int read_dialogs(DWORD timeout_ms, int count) {
  HWND last = nullptr;
  for (int i = 0; i < count; ++i) {
    HWND dialog = nullptr;
    if (!wait_until(timeout_ms, [&] {
          dialog = find_visible("#32770");
          return dialog && dialog != last;
        })) {
      std::printf("no dialog\n");
      return 1;
    }
    std::printf("dialog %s\n", text_of(dialog).c_str());
    EnumChildWindows(dialog, print_static, 0);
    std::fflush(stdout);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    wait_until(timeout_ms, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    last = dialog;
  }
  return 0;
}

int read_shortcut(const wchar_t* path) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    std::printf("no shell link\n");
    return 1;
  }
  IPersistFile* file = nullptr;
  link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (!file || FAILED(file->Load(path, STGM_READ))) {
    std::printf("cannot load %s\n", narrow(path).c_str());
    return 1;
  }
  wchar_t target[MAX_PATH] = {};
  link->GetPath(target, MAX_PATH, nullptr, 0);
  std::printf("target %s\n", narrow(target).c_str());
  IPropertyStore* store = nullptr;
  PROPVARIANT value;
  PropVariantInit(&value);
  if (SUCCEEDED(link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(&store))) &&
      SUCCEEDED(store->GetValue(PKEY_AppUserModel_ID, &value)) && value.vt == VT_LPWSTR) {
    std::printf("app-id %s\n", narrow(value.pwszVal).c_str());
  } else {
    std::printf("app-id unreadable\n");
  }
  PropVariantClear(&value);
  if (store) store->Release();
  file->Release();
  link->Release();
  return 0;
}

// A plain window of another program, in front and holding the focus.
HWND take_foreground() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"TekrinProbeCover";
  RegisterClassW(&window_class);
  HWND cover = CreateWindowExW(0, L"TekrinProbeCover", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600,
                               400, nullptr, nullptr, window_class.hInstance, nullptr);
  SetForegroundWindow(cover);
  wait_until(5000, [&] { return GetForegroundWindow() == cover; });
  std::printf("foreground %s\n", GetForegroundWindow() == cover ? "another program" : "unknown");
  return cover;
}

void print_foreground_after(DWORD timeout_ms) {
  const bool tekrin = wait_until(timeout_ms, [] { return class_of(GetForegroundWindow()) == "TekrinMainWindow"; });
  std::printf("foreground %s\n", tekrin ? "Tekrin" : text_of(GetForegroundWindow()).c_str());
}

int click_notification(UINT message, DWORD timeout_ms) {
  HWND tekrin = nullptr;
  if (!wait_until(timeout_ms, [&] { return (tekrin = find_visible("TekrinMainWindow")) != nullptr; })) {
    std::printf("no main window\n");
    return 1;
  }
  HWND cover = take_foreground();
  // With version 4 of the icon's protocol the event is in the low word, the icon's id in the high one.
  PostMessageW(tekrin, message, 0, MAKELPARAM(NIN_BALLOONUSERCLICK, 1));
  print_foreground_after(timeout_ms);
  DestroyWindow(cover);
  return 0;
}

int second_start(const wchar_t* exe, DWORD timeout_ms) {
  if (!wait_until(timeout_ms, [] { return find_visible("TekrinMainWindow") != nullptr; })) {
    std::printf("no main window\n");
    return 1;
  }
  HWND cover = take_foreground();
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + std::wstring(exe) + L"\"";
  if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("cannot start %s\n", narrow(exe).c_str());
    return 1;
  }
  wait_until(timeout_ms, [&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; });
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &code);
  std::printf("exit %lu\n", static_cast<unsigned long>(code));
  if (code == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  print_foreground_after(timeout_ms);
  std::printf("windows %d\n", count_windows("TekrinMainWindow"));
  DestroyWindow(cover);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  int result = 2;
  if (command == L"dialogs" && argc == 4)
    result = read_dialogs(wcstoul(argv[2], nullptr, 10), _wtoi(argv[3]));
  else if (command == L"shortcut" && argc == 3)
    result = read_shortcut(argv[2]);
  else if (command == L"click-notification" && argc == 4)
    result = click_notification(wcstoul(argv[2], nullptr, 10), wcstoul(argv[3], nullptr, 10));
  else if (command == L"second-start" && argc == 4)
    result = second_start(argv[2], wcstoul(argv[3], nullptr, 10));
  else
    std::fprintf(stderr, "usage: shell-probe dialogs|shortcut|click-notification|second-start ...\n");
  std::fflush(stdout);
  return result;
}
