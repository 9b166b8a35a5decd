#pragma once

#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "core/dialog_commands.h"
#include "core/notifier.h"

// What differs between the shipped program and its test build: each program
// links exactly one implementation of these.
namespace tekrin::platform::variant {

// True when the build deals with the address itself instead of the shell.
bool divert_open(const std::string& uri);

// True when the build records the notification instead of dropping it.
bool divert_notification(const Notification& notification);

// Shell_NotifyIconW; the Wine tests' build also writes down each call.
bool notify_icon(DWORD message, NOTIFYICONDATAW& data);

// True when the build answers the save dialog itself, with `choice` set.
bool divert_save_dialog(const SaveFileRequest& request, SaveChoice& choice);

// True when the build records the print request instead of showing the dialog.
bool divert_print();

}  // namespace tekrin::platform::variant
