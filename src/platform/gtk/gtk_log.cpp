/*
 * Passes the program's log messages to GLib, each level mapped to one of GLib's.
 */
#include "platform/gtk/gtk_log.h"

#include <glib.h>

#include <string>

namespace tekrin::platform {

LogSink gtk_log_sink() {
  return [](LogLevel level, std::string_view message) {
    // A string_view need not end in a null, which "%s" relies on, so the text is copied. The fixed
    // format keeps percent signs in a message literal.
    const std::string text(message);
    switch (level) {
      case LogLevel::Debug:
        g_log("tekrin", G_LOG_LEVEL_DEBUG, "%s", text.c_str());
        break;
      case LogLevel::Info:
        g_log("tekrin", G_LOG_LEVEL_INFO, "%s", text.c_str());
        break;
      case LogLevel::Warning:
        g_log("tekrin", G_LOG_LEVEL_WARNING, "%s", text.c_str());
        break;
      // CRITICAL, not ERROR: GLib aborts the process on G_LOG_LEVEL_ERROR.
      case LogLevel::Error:
        g_log("tekrin", G_LOG_LEVEL_CRITICAL, "%s", text.c_str());
        break;
    }
  };
}

}  // namespace tekrin::platform
