#pragma once

#include <span>

namespace tekrin {

// The window icon, a PNG embedded beside the asset table.
std::span<const unsigned char> app_icon_png();

}  // namespace tekrin
