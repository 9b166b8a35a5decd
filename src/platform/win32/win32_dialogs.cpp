// The save and print dialogs of `saveFile` and `print`, on the main window.
// The save dialog is modal: the page's call is answered once the user has chosen.
#include <shobjidl.h>

#include "core/dialog_commands.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_variant.h"

namespace tekrin::platform {
namespace {

using namespace webview2;

// "csv" from "cases_….csv": the dialog offers files of that kind and adds it to a typed name.
std::wstring extension_of(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot + 1 == name.size() ? std::wstring() : widen(name.substr(dot + 1));
}

class Win32SystemDialogs final : public SystemDialogs {
 public:
  explicit Win32SystemDialogs(Host& host) : host_(host) {}

  SaveChoice choose_save_path(const SaveFileRequest& request) override {
    SaveChoice choice;
    if (variant::divert_save_dialog(request, choice)) return choice;
    ComPtr<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                reinterpret_cast<void**>(dialog.put())))) {
      host_.context->log(LogLevel::Warning, "the save dialog could not be created");
      return choice;
    }
    DWORD options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR);
    dialog->SetFileName(widen(request.suggested_name).c_str());
    const auto extension = extension_of(request.suggested_name);
    if (!extension.empty()) {
      const std::wstring pattern = L"*." + extension;
      const std::wstring label = widen(request.mime_type);
      const COMDLG_FILTERSPEC types[] = {{label.c_str(), pattern.c_str()}};
      dialog->SetFileTypes(1, types);
      dialog->SetDefaultExtension(extension.c_str());
    }
    if (FAILED(dialog->Show(host_.window))) return choice;
    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.put()))) return choice;
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return choice;
    choice = {DialogAnswer::Accepted, std::filesystem::path(path)};
    CoTaskMemFree(path);
    return choice;
  }

  // The view prints the page itself, with its own preview and the system's printers.
  std::variant<DialogAnswer, CommandError> print_page() override {
    if (variant::divert_print()) return DialogAnswer::Accepted;
    if (!host_.view) return CommandError{"the page is not shown yet"};
    const HRESULT started = host_.view->ExecuteScript(
        L"window.print()",
        Callback<ICoreWebView2ExecuteScriptCompletedHandler, kIidExecuteScriptCompletedHandler, HRESULT, LPCWSTR>::make(
            [](HRESULT, LPCWSTR) { return S_OK; })
            .get());
    if (FAILED(started)) return CommandError{"the view refused to print"};
    return DialogAnswer::Accepted;
  }

 private:
  Host& host_;
};

}  // namespace

std::unique_ptr<SystemDialogs> make_dialogs(Host& host) { return std::make_unique<Win32SystemDialogs>(host); }

}  // namespace tekrin::platform
