/*
 * Refuses to build a context unless the embedded page decompresses; the context keeps a pointer to
 * the table, which must outlive it.
 */
#include "core/app_context.h"

namespace tekrin {

std::optional<AppContext> build_context(const AssetTable& assets, LogSink log, std::string& error) {
  const AssetEntry* page = assets.find("/index.html");
  if (!page || !assets.decompress(*page)) {
    error = "the embedded page /index.html is missing or damaged";
    return std::nullopt;
  }
  return AppContext{kIdentity, kMainWindow, kMainWindowGrant, &assets, std::move(log)};
}

}  // namespace tekrin
