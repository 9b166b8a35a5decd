/*
 * Runs the commands that need a system dialog and answers with a small JSON outcome.
 * `invoke_dialog_command` picks the handler, and each handler checks its args first, so a
 * malformed call opens no dialog. A cancelled dialog is a normal answer; bad args, a failed write
 * or a print dialog error become a CommandError.
 */
#include "core/dialog_commands.h"

namespace tekrin {
namespace {

nlohmann::json outcome(const char* word) { return nlohmann::json{{"outcome", word}}; }

CommandResult save_file_command(const nlohmann::json& args, SystemDialogs& dialogs) {
  auto read = read_save_file_args(args);
  if (auto* error = std::get_if<CommandError>(&read)) return std::move(*error);
  const auto& request = std::get<SaveFileRequest>(read);
  const auto choice = dialogs.choose_save_path(request);
  if (choice.answer == DialogAnswer::Cancelled) return outcome("cancelled");
  if (auto failure = write_file_atomically(choice.path, request.text))
    return CommandError{"saving the file failed: " + *failure};
  return outcome("saved");
}

CommandResult print_command(const nlohmann::json& args, SystemDialogs& dialogs) {
  // Null and {} both count as no arguments; the page's bridge sends {} when the caller leaves them
  // out.
  if (!args.is_null() && !(args.is_object() && args.empty()))
    return CommandError{"invalid args for command `print`: it takes none"};
  auto answer = dialogs.print_page();
  if (auto* error = std::get_if<CommandError>(&answer)) return CommandError{"printing failed: " + error->message};
  return outcome(std::get<DialogAnswer>(answer) == DialogAnswer::Accepted ? "printed" : "cancelled");
}

}  // namespace

std::optional<CommandResult> invoke_dialog_command(std::string_view command, const nlohmann::json& args,
                                                   SystemDialogs& dialogs) {
  if (command == "saveFile") return save_file_command(args, dialogs);
  if (command == "print") return print_command(args, dialogs);
  return std::nullopt;
}

}  // namespace tekrin
