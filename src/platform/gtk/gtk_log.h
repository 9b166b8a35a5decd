#pragma once

#include "core/log.h"

namespace tekrin::platform {

// GLib's log under the domain "tekrin"; debug lines show only when GLib's
// own debug switch is on.
LogSink gtk_log_sink();

}  // namespace tekrin::platform
