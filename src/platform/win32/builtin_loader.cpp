// Starting the view with no WebView2Loader.dll: the loader only finds the
// runtime and calls the entry point the runtime itself exports, so the
// program does the same.
#include "platform/win32/builtin_loader.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/win32/com.h"
#include "platform/win32/environment_options.h"
#include "platform/win32/runtime_version.h"

namespace tekrin::platform {
namespace {

using namespace webview2;

// The stable channel of the Evergreen runtime, as its updater registers it.
constexpr wchar_t kRegistration[] =
    L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
// Names the runtime's folder, whose last part is its version.
constexpr wchar_t kRegistrationValue[] = L"EBWebView";

#if defined(__x86_64__) || defined(_M_X64)
constexpr wchar_t kClientPath[] = L"EBWebView\\x64\\EmbeddedBrowserWebView.dll";
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr wchar_t kClientPath[] = L"EBWebView\\arm64\\EmbeddedBrowserWebView.dll";
#else
constexpr wchar_t kClientPath[] = L"EBWebView\\x86\\EmbeddedBrowserWebView.dll";
#endif

// What the runtime's entry point is told about where it was found.
enum class RuntimeKind : int { Installed = 0, Fixed = 1 };

using CreateEnvironmentInternal =
    HRESULT(STDMETHODCALLTYPE*)(bool custom_loader, RuntimeKind kind, PCWSTR user_data_folder, IUnknown* options,
                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

bool file_exists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool folder_exists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring inside(std::wstring folder, const wchar_t* name) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder + name;
}

struct Registration {
  HKEY root;
  REGSAM view;
};

// Machine-wide first, then per user, as the runtime's reference orders them.
// The runtime's installer registers it in the machine's 32-bit view; the
// 64-bit view is read too. The user's hive has one view only.
const Registration kRegistrations[] = {
    {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY},
    {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
    {HKEY_CURRENT_USER, 0},
};

std::optional<std::wstring> registered_folder(const Registration& place) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(place.root, kRegistration, 0, KEY_QUERY_VALUE | place.view, &key) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<wchar_t> folder(MAX_PATH + 1);
  DWORD bytes = static_cast<DWORD>(folder.size() * sizeof(wchar_t));
  LSTATUS status = RegGetValueW(key, nullptr, kRegistrationValue, RRF_RT_REG_SZ, nullptr, folder.data(), &bytes);
  if (status == ERROR_MORE_DATA) {
    folder.resize(bytes / sizeof(wchar_t) + 1);
    status = RegGetValueW(key, nullptr, kRegistrationValue, RRF_RT_REG_SZ, nullptr, folder.data(), &bytes);
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || folder[0] == L'\0') return std::nullopt;
  return std::wstring(folder.data());
}

// Why a registered folder cannot be used, or nothing when it can.
std::optional<std::string> unusable(const std::wstring& folder) {
  const std::string named = narrow(folder);
  const std::wstring last(runtime_folder_version(folder));
  const auto version = parse_runtime_version(last);
  if (!version) return "the WebView2 runtime's registration names " + named + ", which does not end in a version";
  if (!folder_exists(folder))
    return "the WebView2 runtime registered at " + named + " is missing: the folder does not exist";
  if (!file_exists(inside(folder, kClientPath)))
    return "the WebView2 runtime registered at " + named + " is incomplete: it holds no " + narrow(kClientPath);
  if (*version < *parse_runtime_version(kTargetRuntimeVersion))
    return "the WebView2 runtime at " + named + " is version " + narrow(last) + "; the program needs " +
           narrow(kTargetRuntimeVersion) + " or newer";
  return std::nullopt;
}

}  // namespace

bool find_webview2_runtime(const std::wstring& program_folder, WebView2Runtime& runtime, std::string& error) {
  // An organization without internet access unpacks a fixed version here;
  // once it is there, it is the one meant, so a broken copy is reported
  // rather than passed over for an installed runtime.
  const std::wstring fixed = inside(program_folder, kFixedRuntimeFolder);
  if (folder_exists(fixed)) {
    if (!file_exists(inside(fixed, kClientPath))) {
      error = "the WebView2Runtime folder beside the program (" + narrow(fixed) + ") holds no " + narrow(kClientPath);
      return false;
    }
    runtime = {fixed, inside(fixed, kClientPath), true};
    return true;
  }
  std::optional<std::string> first_problem;
  for (const auto& place : kRegistrations) {
    const auto folder = registered_folder(place);
    if (!folder) continue;
    if (auto problem = unusable(*folder)) {
      if (!first_problem) first_problem = std::move(problem);
      continue;
    }
    runtime = {*folder, inside(*folder, kClientPath), false};
    return true;
  }
  error = first_problem ? *first_problem
                        : "the WebView2 runtime is not installed (looked for a WebView2Runtime folder beside the "
                          "program and for the runtime's registration for this machine and for this user)";
  return false;
}

bool create_environment_from_runtime(const WebView2Runtime& runtime, const std::wstring& user_data,
                                     ICoreWebView2EnvironmentOptions* options,
                                     ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler,
                                     HMODULE& module, std::string& error) {
  // By full path, and the client's own folder first for the DLLs it needs.
  module = LoadLibraryExW(runtime.client.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    char code[16];
    std::snprintf(code, sizeof(code), "%lu", static_cast<unsigned long>(GetLastError()));
    error = "the WebView2 runtime's " + narrow(runtime.client) + " cannot be loaded (error " + code + ")";
    return false;
  }
  auto create = reinterpret_cast<CreateEnvironmentInternal>(
      reinterpret_cast<void*>(GetProcAddress(module, "CreateWebViewEnvironmentWithOptionsInternal")));
  if (!create) {
    error = narrow(runtime.client) + " is not a WebView2 runtime: it has no environment entry point";
    return false;
  }
  const HRESULT started =
      create(true, runtime.fixed ? RuntimeKind::Fixed : RuntimeKind::Installed, user_data.c_str(), options, handler);
  if (FAILED(started)) {
    char text[96];
    std::snprintf(text, sizeof(text), "the WebView2 runtime could not start (error 0x%08lX)",
                  static_cast<unsigned long>(started));
    error = text;
    return false;
  }
  return true;
}

}  // namespace tekrin::platform
