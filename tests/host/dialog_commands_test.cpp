/*
 * Tests the saveFile and print commands against scripted dialogs and a real temporary folder.
 * invoke_dialog_command checks the arguments, asks the dialogs object, and for an accepted save
 * writes the text to the chosen path. ScriptedDialogs returns prepared answers and records the
 * calls, so tests can tell a refusal before the dialog from a failure after it. Tests that write
 * files use the Folder fixture, which gives each its own directory and lets them check that no
 * temporary file stays behind. The result is optional: empty means that the command belongs
 * elsewhere.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/dialog_commands.h"

namespace tekrin {
namespace {

namespace fs = std::filesystem;

// Answers are set before the command runs; asked and prints show afterwards whether a dialog was
// opened.
struct ScriptedDialogs : SystemDialogs {
  SaveChoice save_answer;
  // Can also hold an error, for a print dialog that fails rather than being accepted or cancelled.
  std::variant<DialogAnswer, CommandError> print_answer = DialogAnswer::Accepted;
  std::vector<SaveFileRequest> asked;
  int prints = 0;

  SaveChoice choose_save_path(const SaveFileRequest& request) override {
    asked.push_back(request);
    return save_answer;
  }
  std::variant<DialogAnswer, CommandError> print_page() override {
    ++prints;
    return print_answer;
  }
};

class Folder : public ::testing::Test {
 protected:
  // The test's name is part of the path, so tests of this fixture don't share a folder. Anything
  // left by an earlier run is removed first, because several tests compare the full listing.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tekrin-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // One test takes away the write permission; without giving it back, the files inside could not
    // be deleted.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  // The order of a directory listing is unspecified, so comparing with a fixed list is sound only
  // for at most one entry, as the tests here do.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }
  fs::path dir_;
};

std::string read(const fs::path& path) {
  // Binary mode keeps line endings as they are, which the byte comparisons depend on.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Valid arguments that tests change in one place. The default text begins with a UTF-8 byte order
// mark and has CRLF line ends and Arabic letters, so it is not plain ASCII.
nlohmann::json save_args(std::string text = "\xEF\xBB\xBF\"id\",\"name\"\r\n\"1\",\"سلمى\"\r\n") {
  return {{"suggestedName", "cases_er-central_2026-12-18.csv"}, {"mimeType", "text/csv"}, {"text", std::move(text)}};
}

TEST(SaveFileArgs, RefusesEachBadArgumentNamingIt) {
  struct Case {
    const char* what;
    nlohmann::json args;
    const char* named;
  };
  // Replaces one argument and leaves the others valid, so a refusal can only be due to that one.
  auto with = [](const char* key, nlohmann::json value) {
    auto args = save_args();
    args[key] = std::move(value);
    return args;
  };
  auto without = [](const char* key) {
    auto args = save_args();
    args.erase(key);
    return args;
  };
  // Names are refused for path separators, control characters, a colon, "..", emptiness and a
  // length of 256. The last text is one byte over the limit.
  const Case cases[] = {
      {"not an object", nlohmann::json::array({1}), "suggestedName"},
      {"no name", without("suggestedName"), "suggestedName"},
      {"name not text", with("suggestedName", 7), "suggestedName"},
      {"empty name", with("suggestedName", ""), "suggestedName"},
      {"name with a folder", with("suggestedName", "../cases.csv"), "suggestedName"},
      {"name with a backslash", with("suggestedName", "a\\b.csv"), "suggestedName"},
      {"name with a control character", with("suggestedName", "a\nb.csv"), "suggestedName"},
      {"name a Windows folder refuses", with("suggestedName", "a:b.csv"), "suggestedName"},
      {"dot-dot", with("suggestedName", ".."), "suggestedName"},
      {"name too long", with("suggestedName", std::string(256, 'a')), "suggestedName"},
      {"no type", without("mimeType"), "mimeType"},
      {"type not a media type", with("mimeType", "csv"), "mimeType"},
      {"type with a space", with("mimeType", "text/csv; charset=utf-8"), "mimeType"},
      {"no text", without("text"), "text"},
      {"text not text", with("text", nlohmann::json::object()), "text"},
      {"text over 50 MB", with("text", std::string(kSaveFileTextLimit + 1, 'x')), "text"},
  };
  for (const auto& c : cases) {
    auto read = read_save_file_args(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandError>(read)) << c.what;
    const auto& message = std::get<CommandError>(read).message;
    // The backticks are part of the search, so the bare word elsewhere in the message does not
    // count as naming the argument.
    EXPECT_NE(message.find(std::string("`") + c.named + "`"), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find("saveFile"), std::string::npos) << c.what << ": " << message;
  }
}

// The counterpart of the refusal one byte above the limit: together they pin the limit as
// inclusive. The name shows that letters outside ASCII are accepted.
TEST(SaveFileArgs, TakesATextOfExactlyTheLimitAndAnArabicName) {
  auto args = save_args(std::string(kSaveFileTextLimit, 'x'));
  args["suggestedName"] = "حالات.csv";
  auto read = read_save_file_args(args);
  ASSERT_TRUE(std::holds_alternative<SaveFileRequest>(read)) << std::get<CommandError>(read).message;
  EXPECT_EQ(std::get<SaveFileRequest>(read).text.size(), kSaveFileTextLimit);
}

TEST_F(Folder, SavedFileHoldsTheExactBytesAndNoTemporaryStays) {
  ScriptedDialogs dialogs;
  dialogs.save_answer = {DialogAnswer::Accepted, dir_ / "cases.csv"};
  // The length is given because of the zero byte inside: 3 bytes of mark, 3 for the first field, 2
  // for the line end, 4 for the second field and 2 for the last line end make 14.
  const std::string text("\xEF\xBB\xBF\"a\"\r\n\"\0b\"\r\n", 14);
  auto result = invoke_dialog_command("saveFile", save_args(text), dialogs);
  ASSERT_TRUE(result && std::holds_alternative<nlohmann::json>(*result));
  EXPECT_EQ(std::get<nlohmann::json>(*result), (nlohmann::json{{"outcome", "saved"}}));
  EXPECT_EQ(read(dir_ / "cases.csv"), text);
  // The listing holds just the target, so any helper file used while writing is gone.
  EXPECT_EQ(entries(), std::vector<std::string>{"cases.csv"});
  ASSERT_EQ(dialogs.asked.size(), 1u);
  // The dialog gets the suggested name, while the file is written under the path that the dialog
  // returned.
  EXPECT_EQ(dialogs.asked[0].suggested_name, "cases_er-central_2026-12-18.csv");
  EXPECT_EQ(dialogs.asked[0].mime_type, "text/csv");
}

TEST_F(Folder, SavingOverAFileReplacesItWhole) {
  // Longer than the new text, so writing over it without truncation would leave old bytes after
  // "new". The unnamed stream closes at the end of the statement, before the command runs.
  std::ofstream(dir_ / "cases.csv") << "an older and much longer export that must not leave a tail behind";
  ScriptedDialogs dialogs;
  dialogs.save_answer = {DialogAnswer::Accepted, dir_ / "cases.csv"};
  invoke_dialog_command("saveFile", save_args("new"), dialogs);
  EXPECT_EQ(read(dir_ / "cases.csv"), "new");
}

TEST_F(Folder, CancellingWritesNothing) {
  ScriptedDialogs dialogs;
  // A path is given although the answer is Cancelled, to show that the outcome decides and the
  // path is ignored.
  dialogs.save_answer = {DialogAnswer::Cancelled, dir_ / "cases.csv"};
  auto result = invoke_dialog_command("saveFile", save_args(), dialogs);
  ASSERT_TRUE(result && std::holds_alternative<nlohmann::json>(*result));
  EXPECT_EQ(std::get<nlohmann::json>(*result), (nlohmann::json{{"outcome", "cancelled"}}));
  EXPECT_TRUE(entries().empty());
}

TEST_F(Folder, BadArgumentsNeverOpenTheDialog) {
  ScriptedDialogs dialogs;
  auto args = save_args();
  args["suggestedName"] = "../x.csv";
  auto result = invoke_dialog_command("saveFile", args, dialogs);
  ASSERT_TRUE(result && std::holds_alternative<CommandError>(*result));
  // The arguments are checked first, so the user is never asked for a place for a save that would
  // be refused.
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(Folder, AFolderThatCannotBeWrittenIsSaidInWordsAndLeavesTheOldFile) {
  // Root ignores the folder's permission bits, so the write would succeed and the test would prove
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::ofstream(dir_ / "cases.csv") << "old";
  // Without write permission no file can be created or renamed in the folder; read and execute
  // remain, so the old file can still be opened for the check below.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  ScriptedDialogs dialogs;
  dialogs.save_answer = {DialogAnswer::Accepted, dir_ / "cases.csv"};
  auto result = invoke_dialog_command("saveFile", save_args(), dialogs);
  ASSERT_TRUE(result && std::holds_alternative<CommandError>(*result));
  EXPECT_NE(std::get<CommandError>(*result).message.find("Permission denied"), std::string::npos);
  EXPECT_EQ(read(dir_ / "cases.csv"), "old");
}

TEST_F(Folder, AMissingFolderIsSaidInWordsAndLeavesNothing) {
  ScriptedDialogs dialogs;
  // The parent folder "gone" does not exist, and saving must not create it.
  dialogs.save_answer = {DialogAnswer::Accepted, dir_ / "gone" / "cases.csv"};
  auto result = invoke_dialog_command("saveFile", save_args(), dialogs);
  ASSERT_TRUE(result && std::holds_alternative<CommandError>(*result));
  const auto& message = std::get<CommandError>(*result).message;
  EXPECT_NE(message.find("saving the file failed"), std::string::npos) << message;
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
  EXPECT_TRUE(entries().empty());
}

TEST_F(Folder, ATargetThatIsAFolderIsNotReplacedAndTheTemporaryGoes) {
  // A folder already has the target's name, so the text can be written but not put in place. This
  // reaches the failure after writing, where the temporary file has to be removed.
  fs::create_directory(dir_ / "cases.csv");
  ScriptedDialogs dialogs;
  dialogs.save_answer = {DialogAnswer::Accepted, dir_ / "cases.csv"};
  auto result = invoke_dialog_command("saveFile", save_args(), dialogs);
  ASSERT_TRUE(result && std::holds_alternative<CommandError>(*result));
  EXPECT_NE(std::get<CommandError>(*result).message.find("cannot replace"), std::string::npos);
  EXPECT_EQ(entries(), std::vector<std::string>{"cases.csv"});
  EXPECT_TRUE(fs::is_directory(dir_ / "cases.csv"));
}

TEST(Print, AnswersWhatTheDialogDid) {
  struct Case {
    std::variant<DialogAnswer, CommandError> dialog;
    // JSON stands for an expected success, a string for the expected error message.
    std::variant<nlohmann::json, std::string> answer;
  };
  const Case cases[] = {
      {DialogAnswer::Accepted, nlohmann::json{{"outcome", "printed"}}},
      {DialogAnswer::Cancelled, nlohmann::json{{"outcome", "cancelled"}}},
      {CommandError{"no printer"}, std::string("printing failed: no printer")},
  };
  for (const auto& c : cases) {
    ScriptedDialogs dialogs;
    dialogs.print_answer = c.dialog;
    auto result = invoke_dialog_command("print", nlohmann::json::object(), dialogs);
    ASSERT_TRUE(result);
    if (const auto* json = std::get_if<nlohmann::json>(&c.answer)) {
      ASSERT_TRUE(std::holds_alternative<nlohmann::json>(*result));
      EXPECT_EQ(std::get<nlohmann::json>(*result), *json);
    } else {
      ASSERT_TRUE(std::holds_alternative<CommandError>(*result));
      EXPECT_EQ(std::get<CommandError>(*result).message, std::get<std::string>(c.answer));
    }
    // The dialog is opened exactly once whatever it answers, so a failure is not retried.
    EXPECT_EQ(dialogs.prints, 1);
  }
}

// print takes no arguments, and an unexpected one is refused rather than ignored.
TEST(Print, RefusesArgumentsWithoutOpeningTheDialog) {
  ScriptedDialogs dialogs;
  auto result = invoke_dialog_command("print", {{"copies", 3}}, dialogs);
  ASSERT_TRUE(result && std::holds_alternative<CommandError>(*result));
  EXPECT_EQ(dialogs.prints, 0);
}

// An empty result is not an error: it lets the caller try other commands. Names match exactly, so
// "SaveFile" and "Print" are left alone too.
TEST(DialogCommands, LeaveEveryOtherCommandToTheRest) {
  ScriptedDialogs dialogs;
  for (const char* command : {"greet", "notify", "SaveFile", "save", "Print", ""})
    EXPECT_FALSE(invoke_dialog_command(command, nlohmann::json::object(), dialogs)) << command;
}

}  // namespace
}  // namespace tekrin
