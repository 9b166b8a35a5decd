#pragma once

#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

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

}  // namespace tekrin::platform::variant
