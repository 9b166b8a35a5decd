#pragma once

#include <functional>
#include <string_view>

namespace tekrin {

enum class LogLevel { Debug, Info, Warning, Error };

// Each platform routes this to its own diagnostic log.
using LogSink = std::function<void(LogLevel, std::string_view)>;

}  // namespace tekrin
