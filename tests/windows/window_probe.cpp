// Reads what a Windows user would see of tekrin-desktop.exe, for the Wine
// tests: its main window and fatal message (`window`), and the icon, version
// record and manifest inside the file (`resources`). Prints one fact a line.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The first call returns a byte count that includes the terminating null, so the string is made
// one shorter: "OK" gives n = 3 and a string of size 2. The second call's null then lands on the
// string's own terminator. If the conversion fails, n is 0 and the result is empty.
std::string narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::string text_of(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return narrow(text);
}

std::string class_of(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return narrow(name);
}

// Carries the wanted class into match through the LPARAM of EnumWindows and the handle back out;
// found stays null when nothing matched.
struct Search {
  const char* class_name;
  HWND found;
};

// Returning FALSE stops the enumeration at the first hit. EnumWindows then returns FALSE as well,
// so wait_for judges by found and not by that return value.
BOOL CALLBACK match(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (IsWindowVisible(window) && class_of(window) == search->class_name) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Polls until a visible top-level window of the class exists, or the time is up.
HWND wait_for(const char* class_name, DWORD timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  // The search comes before the time check, so even a timeout of 0 looks once.
  do {
    Search search{class_name, nullptr};
    EnumWindows(match, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(50);
  } while (GetTickCount64() < deadline);
  return nullptr;
}

// done is a plain function pointer, so a lambda passed here cannot capture; the window it needs is
// handed over as an argument.
bool wait_until(DWORD timeout_ms, bool (*done)(HWND), HWND window) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (!done(window)) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(50);
  }
  return true;
}

void print_client(const char* label, HWND window) {
  RECT r;
  GetClientRect(window, &r);
  std::printf("%s %ldx%ld\n", label, r.right - r.left, r.bottom - r.top);
}

// Text-less statics, such as the one holding a message box's icon, are skipped. TRUE keeps the
// enumeration going to the next child.
BOOL CALLBACK print_static(HWND child, LPARAM) {
  if (class_of(child) == "Static" && !text_of(child).empty()) std::printf("text %s\n", text_of(child).c_str());
  return TRUE;
}

int inspect_window(DWORD timeout_ms) {
  HWND main = wait_for("TekrinMainWindow", timeout_ms);
  if (!main) {
    std::printf("no main window\n");
    return 1;
  }
  std::printf("title %s\n", text_of(main).c_str());
  print_client("created", main);
  // The window must refuse to go below its minimum, and grow past its first size.
  SetWindowPos(main, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The 300x200 asked for is the outer size, frame included, while this prints the client area, so
  // the two differ even where no minimum applies.
  print_client("shrunk", main);
  ShowWindow(main, SW_MAXIMIZE);
  // The outcome is only printed: a window that never maximizes gives "maximizable 0" and still
  // exit code 0.
  const bool zoomed = wait_until(
      timeout_ms, [](HWND w) { return IsZoomed(w) != FALSE; }, main);
  std::printf("maximizable %d\n", zoomed ? 1 : 0);
  print_client("maximized", main);
  return 0;
}

int inspect_dialog(DWORD timeout_ms) {
  // #32770 is the system's dialog class, which message boxes use too.
  HWND dialog = wait_for("#32770", timeout_ms);
  if (!dialog) {
    std::printf("no dialog\n");
    return 1;
  }
  std::printf("dialog %s\n", text_of(dialog).c_str());
  EnumChildWindows(dialog, print_static, 0);
  // Pressing OK comes last because it may close the dialog whose texts were just read. Posting
  // returns without waiting for the dialog to handle it.
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  return 0;
}

void print_version(const std::wstring& exe) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  std::vector<char> data(size);
  if (size == 0 || !GetFileVersionInfoW(exe.c_str(), 0, size, data.data())) {
    std::printf("version none\n");
    return;
  }
  for (const wchar_t* name : {L"ProductName", L"FileVersion", L"ProductVersion"}) {
    wchar_t* value = nullptr;
    UINT length = 0;
    // Only the 040904B0 string table is searched; a name absent from it prints no line.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) && value)
      std::printf("version %s=%s\n", narrow(name).c_str(), narrow(value).c_str());
  }
}

#pragma pack(push, 2)
// Packing to 2 keeps the entry at its stored 14 bytes (4 + 4 + 4 + 2). Default alignment would pad
// it to 16, and every entry after the first would be read from the wrong offset.
struct GroupEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

void print_icons(HMODULE module) {
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  if (!group) {
    std::printf("icon none\n");
    return;
  }
  // The header is three WORDs with the count in the third, so the entries begin 6 bytes in.
  const auto* header = static_cast<const WORD*>(LockResource(LoadResource(module, group)));
  const WORD count = header[2];
  const auto* entries = reinterpret_cast<const GroupEntry*>(header + 3);
  for (WORD i = 0; i < count; ++i) {
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3));  // RT_ICON
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, image)));
    const DWORD size = SizeofResource(module, image);
    // A running checksum stands for the bytes, to compare with icons/icon.ico.
    unsigned long long sum = 0xcbf29ce484222325ULL;
    // XOR before multiply is the FNV-1a order; a checksum to compare with must use the same order
    // and start value. The product wraps at 64 bits.
    for (DWORD k = 0; k < size; ++k) sum = (sum ^ bytes[k]) * 0x100000001b3ULL;
    // A stored width or height of 0 means 256, which does not fit in a byte.
    std::printf("icon %dx%d bytes=%lu fnv=%016llx\n", entries[i].width ? entries[i].width : 256,
                entries[i].height ? entries[i].height : 256, static_cast<unsigned long>(size), sum);
  }
}

void print_manifest(HMODULE module) {
  HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  if (!manifest) {
    std::printf("manifest none\n");
    return;
  }
  const auto* text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
  // The length is passed because resource data need not end in a null.
  const std::string xml(text, SizeofResource(module, manifest));
  std::printf("manifest common-controls-6=%d per-monitor-v2=%d\n",
              xml.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") != std::string::npos ? 1 : 0,
              xml.find("PerMonitorV2") != std::string::npos ? 1 : 0);
}

int inspect_resources(const std::wstring& exe) {
  print_version(exe);
  // Loaded as data, so none of the program's code runs. The resource pointers lead into this
  // mapping, so both print functions must finish before FreeLibrary.
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) {
    std::printf("cannot open %s\n", narrow(exe.c_str()).c_str());
    return 1;
  }
  print_icons(module);
  print_manifest(module);
  FreeLibrary(module);
  return 0;
}

}  // namespace

// Exit codes: 0 when the probe ran through, 1 when its window, dialog or file was not available, 2
// for wrong usage.
int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"window" && argc == 3) return inspect_window(wcstoul(argv[2], nullptr, 10));
  if (command == L"dialog" && argc == 3) return inspect_dialog(wcstoul(argv[2], nullptr, 10));
  if (command == L"resources" && argc == 3) return inspect_resources(argv[2]);
  std::fprintf(stderr, "usage: window-probe window|dialog TIMEOUT_MS | resources EXE\n");
  return 2;
}
