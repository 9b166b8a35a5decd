// The save and print dialogs of `saveFile` and `print`, on the main window.
// Both run modally: the page's call is answered once the user has chosen.
#include "core/dialog_commands.h"
#include "platform/gtk/gtk_host.h"
#include "platform/gtk/gtk_variant.h"

namespace tekrin::platform {
namespace {

class GtkSystemDialogs final : public SystemDialogs {
 public:
  explicit GtkSystemDialogs(Host& host) : host_(host) {}

  SaveChoice choose_save_path(const SaveFileRequest& request) override {
    SaveChoice choice;
    if (variant::divert_save_dialog(request, choice)) return choice;
    // The native chooser goes through the desktop portal when the program is sandboxed.
    GRef<GtkFileChooserNative> dialog(
        gtk_file_chooser_native_new(nullptr, GTK_WINDOW(host_.window), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
    auto* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, request.suggested_name.c_str());
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_add_mime_type(filter, request.mime_type.c_str());
    gtk_file_filter_set_name(filter, request.mime_type.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) return choice;
    char* path = gtk_file_chooser_get_filename(chooser);
    if (!path) return choice;
    choice = {DialogAnswer::Accepted, path};
    g_free(path);
    return choice;
  }

  std::variant<DialogAnswer, CommandError> print_page() override {
    GRef<WebKitPrintOperation> operation(webkit_print_operation_new(host_.view));
    host_.signals.connect(operation.get(), "failed", G_CALLBACK(on_failed), &host_);
    if (auto diverted = variant::divert_print(host_, operation.get())) return *diverted;
    const auto response = webkit_print_operation_run_dialog(operation.get(), GTK_WINDOW(host_.window));
    return response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT ? DialogAnswer::Accepted : DialogAnswer::Cancelled;
  }

 private:
  // The dialog has answered by then; the page only learns that printing began.
  static void on_failed(WebKitPrintOperation*, GError* error, gpointer data) {
    static_cast<Host*>(data)->context->log(LogLevel::Warning,
                                           std::string("printing failed: ") + (error ? error->message : "unknown"));
  }

  Host& host_;
};

}  // namespace

std::unique_ptr<SystemDialogs> make_dialogs(Host& host) { return std::make_unique<GtkSystemDialogs>(host); }

}  // namespace tekrin::platform
