/*
 * Builds the application context and passes it to the platform's `run`, whose result is the exit
 * code; a failed build prints its reason and exits with 1.
 */
#include <cstdio>
#include <string>

#include "core/app_context.h"
#include "platform/gtk/gtk_log.h"
#include "platform/host.h"

int main() {
  std::string error;
  auto context = tekrin::build_context(tekrin::embedded_assets(), tekrin::platform::gtk_log_sink(), error);
  if (!context) {
    std::fprintf(stderr, "tekrin-desktop: running the application failed: %s\n", error.c_str());
    return 1;
  }
  return tekrin::platform::run(*context);
}
