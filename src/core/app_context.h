#pragma once

#include <optional>
#include <string>

#include "core/asset_table.h"
#include "core/identity.h"
#include "core/log.h"
#include "core/permissions.h"
#include "core/window_config.h"

namespace tekrin {

struct AppContext {
  AppIdentity identity;
  WindowConfig window;
  PermissionGrant grant;
  const AssetTable* assets;
  LogSink log;
};

// Fails when the embedded table cannot serve the page.
std::optional<AppContext> build_context(const AssetTable& assets, LogSink log, std::string& error);

}  // namespace tekrin
