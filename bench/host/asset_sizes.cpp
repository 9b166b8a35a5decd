// Lists the asset table exactly as the desktop program embeds it (the same
// generated library), one "key raw stored" line per entry, so the size
// benchmark reads what is really stored instead of compressing anew.
#include <cstdio>

#include "core/asset_table.h"

int main() {
  for (const auto& entry : tekrin::embedded_assets().entries())
    std::printf("%.*s %zu %zu\n", static_cast<int>(entry.key.size()), entry.key.data(), entry.raw_size,
                entry.stored_size);
  return 0;
}
