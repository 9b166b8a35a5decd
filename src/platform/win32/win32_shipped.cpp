/*
 * Diverts nothing, so callers carry on to the real shell and dialogs; icon calls go straight to
 * Shell_NotifyIconW.
 */
#include "platform/win32/win32_variant.h"

namespace tekrin::platform::variant {

bool divert_open(const std::string&) { return false; }

bool divert_notification(const Notification&) { return false; }

bool notify_icon(DWORD message, NOTIFYICONDATAW& data) { return Shell_NotifyIconW(message, &data) != FALSE; }

bool divert_save_dialog(const SaveFileRequest&, SaveChoice&) { return false; }

bool divert_print() { return false; }

}  // namespace tekrin::platform::variant
