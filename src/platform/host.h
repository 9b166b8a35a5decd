#pragma once

#include "core/app_context.h"

namespace tekrin::platform {

// Opens the main window, serves the page and runs the event loop until the
// window closes. Each web view backend provides this.
int run(const AppContext& context);

}  // namespace tekrin::platform
