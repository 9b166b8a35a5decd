#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/commands.h"
#include "core/save_file.h"

namespace tekrin {

// What the user did with a system dialog.
enum class DialogAnswer { Accepted, Cancelled };

struct SaveChoice {
  DialogAnswer answer = DialogAnswer::Cancelled;
  std::filesystem::path path;
};

// The system's save and print dialogs, which each backend opens on its window;
// the window tests' builds answer them without a person.
class SystemDialogs {
 public:
  virtual ~SystemDialogs() = default;
  virtual SaveChoice choose_save_path(const SaveFileRequest& request) = 0;
  // Opens the print dialog for the page; an error says why it could not.
  virtual std::variant<DialogAnswer, CommandError> print_page() = 0;
};

// `saveFile` and `print`, which need a dialog; nothing for any other command.
std::optional<CommandResult> invoke_dialog_command(std::string_view command, const nlohmann::json& args,
                                                   SystemDialogs& dialogs);

}  // namespace tekrin
