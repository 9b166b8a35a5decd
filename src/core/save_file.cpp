/*
 * Checks the arguments of a save request and writes the text to disk. `read_save_file_args` stops
 * at the first bad argument and returns a request that owns its strings. `write_file_atomically`
 * fills a temporary file, closes it and only then renames it over the target; each failure path
 * goes through one helper that removes the temporary file.
 */
#include "core/save_file.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tekrin {
namespace {

CommandError invalid_arg(std::string_view key, std::string_view why) {
  std::string message = "invalid args `";
  message += key;
  message += "` for command `saveFile`: ";
  message += why;
  return CommandError{std::move(message)};
}

// Returns a pointer into `args`, so it is valid only while `args` lives unchanged. On null,
// `error` has been set, which is why callers dereference it without a check.
const std::string* string_arg(const nlohmann::json& args, const char* key, std::optional<CommandError>& error) {
  if (!args.is_object() || !args.contains(key)) {
    error = invalid_arg(key, std::string("missing required key `") + key + "`");
    return nullptr;
  }
  const auto& value = args.at(key);
  if (!value.is_string()) {
    error = invalid_arg(key, std::string("`") + key + "` must be a string");
    return nullptr;
  }
  return &value.get_ref<const std::string&>();
}

// A name the dialog can offer as is: one plain file name, no folder, nothing
// a file system reads specially.
std::optional<std::string> name_problem(const std::string& name) {
  if (name.empty()) return "`suggestedName` is empty";
  // The limit counts bytes, not characters, so a name in a multi-byte script reaches it with fewer
  // than 255 characters.
  if (name.size() > kSuggestedNameLimit)
    return "`suggestedName` is longer than " + std::to_string(kSuggestedNameLimit) + " bytes";
  if (name == "." || name == "..") return "`suggestedName` is not a file name";
  for (unsigned char c : name) {
    // This test must come before the `strchr` below: `strchr` also finds the terminating zero, so
    // a zero byte would be reported as a refused character.
    if (c < 0x20 || c == 0x7F) return "`suggestedName` holds a control character";
    if (c == '/' || c == '\\') return "`suggestedName` names a folder";
    if (std::strchr(":*?\"<>|", c)) return "`suggestedName` holds a character file systems refuse";
  }
  return std::nullopt;
}

// "type/subtype" in the characters media types allow.
bool is_media_type(const std::string& type) {
  const auto slash = type.find('/');
  // Both sides of the slash must be non-empty: in `text/csv` the slash is at 4 of 8 bytes, while
  // `/csv` and `text/` fail.
  if (slash == std::string::npos || slash == 0 || slash + 1 == type.size() || type.size() > 127) return false;
  for (std::size_t i = 0; i < type.size(); ++i) {
    const unsigned char c = type[i];
    // Only the first slash is skipped. A second one, as in `a/b/c`, is not in the allowed set and
    // fails the test below.
    if (i == slash) continue;
    if (!(std::isalnum(c) || std::strchr("!#$&-^_.+", c))) return false;
  }
  return true;
}

std::string words_of(int error_number) { return std::error_code(error_number, std::generic_category()).message(); }

// Wide on Windows, where a narrow path would go through the ANSI code page.
std::FILE* open_for_writing(const std::filesystem::path& path) {
#ifdef _WIN32
  return ::_wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

// Staying in the target's folder keeps the rename within one directory. The counter separates
// names made in the same clock tick by this process: `list.csv` becomes `list.csv.part-`, the
// stamp, then `-0` for the first call.
std::filesystem::path temporary_beside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  auto name = target.filename();
  name += ".part-" + std::to_string(stamp) + "-" + std::to_string(counter++);
  return target.parent_path() / name;
}

}  // namespace

std::variant<SaveFileRequest, CommandError> read_save_file_args(const nlohmann::json& args) {
  std::optional<CommandError> error;
  const auto* name = string_arg(args, "suggestedName", error);
  if (!name) return std::move(*error);
  if (auto problem = name_problem(*name)) return invalid_arg("suggestedName", *problem);
  const auto* type = string_arg(args, "mimeType", error);
  if (!type) return std::move(*error);
  if (!is_media_type(*type)) return invalid_arg("mimeType", "`mimeType` is not a media type such as text/csv");
  const auto* text = string_arg(args, "text", error);
  if (!text) return std::move(*error);
  // The limit is 50 * 1024 * 1024 = 52,428,800 bytes; a text of exactly that size is accepted.
  if (text->size() > kSaveFileTextLimit) return invalid_arg("text", "`text` is larger than 50 MB");
  return SaveFileRequest{*name, *type, *text};
}

std::optional<std::string> write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
  const auto part = temporary_beside(target);
  // Removal uses its own error code, so a temporary file that was never created or cannot be
  // removed neither throws nor hides the reason being reported.
  const auto failed = [&](const char* what, const std::string& reason) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return std::string(what) + " " + target.string() + ": " + reason;
  };
  std::FILE* file = open_for_writing(part);
  // `errno` is turned into words before `failed` runs, so its file removal cannot change the
  // reason.
  if (!file) return failed("cannot write", words_of(errno));
  // The flush pushes buffered bytes to the system, where a full disk may first show. Empty input
  // passes, since zero bytes written equals zero asked for.
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  // Copied at once because the calls that follow may overwrite `errno`.
  int error_number = errno;
#ifndef _WIN32
  // The rename must not reach the disk before the bytes it names.
  if (written && ::fsync(fileno(file)) != 0) {
    written = false;
    error_number = errno;
  }
#endif
  // The close comes first in the condition so that it runs even after a failed write. Its own
  // error counts only if all went well before, which keeps the first failure's reason.
  if (std::fclose(file) != 0 && written) {
    written = false;
    error_number = errno;
  }
  if (!written) return failed("cannot write", words_of(error_number));
  std::error_code renamed;
  // Until this step the target is untouched, so every earlier failure leaves the old file as it
  // was.
  std::filesystem::rename(part, target, renamed);
  if (renamed) return failed("cannot replace", renamed.message());
  return std::nullopt;
}

}  // namespace tekrin
