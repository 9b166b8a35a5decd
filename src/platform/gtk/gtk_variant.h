#pragma once

#include <optional>
#include <string>

#include "core/dialog_commands.h"
#include "core/notifier.h"
#include "platform/gtk/gtk_host.h"

// What differs between the shipped program and its test and benchmark builds.
// Each program links exactly one implementation of these.
namespace tekrin::platform::variant {

// Before GTK starts.
void prepare_process();

bool controlled_by_automation();

// Once the window and its view exist, before the page loads.
void attach(Host& host);

// True when the build deals with the address itself instead of the opener.
bool divert_open(const std::string& uri);

// True when the build deals with the notification itself instead of the desktop.
bool divert_notification(const Notification& notification);

// True when the build answers the save dialog itself, with `choice` set.
bool divert_save_dialog(const SaveFileRequest& request, SaveChoice& choice);

// The answer when the build prints without the dialog.
std::optional<DialogAnswer> divert_print(Host& host, WebKitPrintOperation* operation);

}  // namespace tekrin::platform::variant
