#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/commands.h"

namespace tekrin {

// The largest text `saveFile` writes, in bytes: a whole list of cases is a few
// megabytes; anything near this is a fault, not an export.
inline constexpr std::size_t kSaveFileTextLimit = 50u * 1024u * 1024u;
inline constexpr std::size_t kSuggestedNameLimit = 255;

struct SaveFileRequest {
  std::string suggested_name;
  std::string mime_type;
  std::string text;
};

// `{suggestedName, mimeType, text}`, or the refusal naming the first bad argument.
std::variant<SaveFileRequest, CommandError> read_save_file_args(const nlohmann::json& args);

// Writes the bytes to a temporary file beside `target` and renames it over the
// target, so the target is either the old file or the whole new one. Returns
// the failure in words, or nothing when the file is in place.
std::optional<std::string> write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tekrin
