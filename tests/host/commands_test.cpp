/*
 * Runs the greet and notify commands through invoke_command and checks both the answer and what
 * reaches the notifier. Results are a variant of JSON or CommandError, so the tests check which
 * one is held before reading it. RecordingNotifier stands in for the desktop's notifications,
 * which lets the tests prove that refused arguments show nothing. The last test stays one step
 * earlier, at the parsing of the page's message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/commands.h"
#include "core/page_message.h"

namespace tekrin {
namespace {

// Keeps copies in order of arrival, so a test can check both the number of notifications and their
// texts.
struct RecordingNotifier : Notifier {
  std::vector<Notification> shown;
  void show(const Notification& notification) override { shown.push_back(notification); }
};

// For tests that don't look at notifications: the notifier lives only for this call, and what it
// recorded is dropped.
CommandResult invoke_command(std::string_view command, const nlohmann::json& args) {
  RecordingNotifier notifier;
  return tekrin::invoke_command(command, args, notifier);
}

TEST(Greet, AnswersWithTheName) {
  auto result = invoke_command("greet", {{"name", "Salma"}});
  ASSERT_TRUE(std::holds_alternative<nlohmann::json>(result));
  EXPECT_EQ(std::get<nlohmann::json>(result), "Hello, Salma! This greeting comes from the Tekrin desktop host.");
}

// An empty string is still a string, so it is accepted rather than treated as missing.
TEST(Greet, EmptyNameLeavesNothingBetweenHelloAndBang) {
  auto result = invoke_command("greet", {{"name", ""}});
  ASSERT_TRUE(std::holds_alternative<nlohmann::json>(result));
  EXPECT_TRUE(std::get<nlohmann::json>(result).get<std::string>().starts_with("Hello, !"));
}

// Covers an absent key, a misspelt key, wrong value types, and arguments that are not an object at
// all. All must end in an error value, not an exception.
TEST(Greet, RejectsMissingOrNonStringNameNamingArgumentAndCommand) {
  const nlohmann::json bad_args[] = {
      nlohmann::json::object(), {{"nom", "x"}}, {{"name", 5}}, {{"name", nullptr}}, {{"name", {"a"}}}, nullptr, "Salma",
  };
  for (const auto& args : bad_args) {
    auto result = invoke_command("greet", args);
    ASSERT_TRUE(std::holds_alternative<CommandError>(result)) << args.dump();
    const auto& message = std::get<CommandError>(result).message;
    EXPECT_NE(message.find("name"), std::string::npos) << message;
    EXPECT_NE(message.find("greet"), std::string::npos) << message;
  }
}

// The arguments would suit greet, so the refusal must come from the command name. "Greet" shows
// that case matters.
TEST(Commands, OnlyGreetAndNotifyExist) {
  for (const char* command : {"open", "exec", "Greet", "Notify", ""})
    EXPECT_TRUE(std::holds_alternative<CommandError>(invoke_command(command, {{"name", "x"}}))) << command;
}

// Works on whole units, so a character of several bytes is never split: 120 two-byte letters give
// 240 bytes.
std::string repeat(std::string_view unit, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

// The longest accepted texts are 120 code points for the title and 400 for the body; 400 emoji
// take 1600 bytes and still pass. Empty texts are allowed, markup and line breaks arrive
// unchanged, and an unknown extra key is ignored.
TEST(Notify, HandsTheTextsToTheNotifierAsTheyCameAndAnswersNull) {
  // Limits count code points, not bytes: the Arabic texts are two bytes a letter,
  // the emoji four.
  const nlohmann::json good[] = {
      {{"title", "New case awaiting response"}, {"body", "2 new cases awaiting response"}},
      {{"title", ""}, {"body", ""}},
      {{"title", "<b>bold</b> & co"}, {"body", "line one\nline two"}},
      {{"title", repeat("a", 120)}, {"body", repeat("b", 400)}},
      {{"title", repeat("\u062D", 120)}, {"body", repeat("\U0001F691", 400)}},
      {{"title", "t"}, {"body", "b"}, {"extra", 1}},
  };
  for (const auto& args : good) {
    RecordingNotifier notifier;
    auto result = tekrin::invoke_command("notify", args, notifier);
    // The error message is read only when the check fails, when the variant does hold a
    // CommandError.
    ASSERT_TRUE(std::holds_alternative<nlohmann::json>(result)) << std::get<CommandError>(result).message;
    EXPECT_TRUE(std::get<nlohmann::json>(result).is_null());
    ASSERT_EQ(notifier.shown.size(), 1u) << args.dump();
    EXPECT_EQ(notifier.shown[0].title, args["title"].get<std::string>());
    EXPECT_EQ(notifier.shown[0].body, args["body"].get<std::string>());
  }
}

// With both arguments missing, the error names the title. The lengths 121 and 401 are one past
// each limit, in one-byte and in wider characters, so counting bytes or cutting the text short
// would both be noticed.
TEST(Notify, RefusesBadArgumentsNamingTheArgumentAndShowsNothing) {
  const std::pair<nlohmann::json, const char*> bad[] = {
      {nlohmann::json::object(), "title"},
      {nullptr, "title"},
      {"New case", "title"},
      {nlohmann::json::array({"t", "b"}), "title"},
      {{{"body", "b"}}, "title"},
      {{{"title", "t"}}, "body"},
      {{{"title", 5}, {"body", "b"}}, "title"},
      {{{"title", nullptr}, {"body", "b"}}, "title"},
      {{{"title", {{"text", "t"}}}, {"body", "b"}}, "title"},
      {{{"title", "t"}, {"body", false}}, "body"},
      {{{"title", "t"}, {"body", {"b"}}}, "body"},
      {{{"title", repeat("a", 121)}, {"body", "b"}}, "title"},
      {{{"title", repeat("\u062D", 121)}, {"body", "b"}}, "title"},
      {{{"title", "t"}, {"body", repeat("b", 401)}}, "body"},
      {{{"title", "t"}, {"body", repeat("\U0001F691", 401)}}, "body"},
  };
  for (const auto& [args, argument] : bad) {
    RecordingNotifier notifier;
    auto result = tekrin::invoke_command("notify", args, notifier);
    ASSERT_TRUE(std::holds_alternative<CommandError>(result)) << args.dump();
    // The whole prefix is compared, so the wording up to the reason is part of what callers can
    // rely on.
    EXPECT_TRUE(std::get<CommandError>(result).message.starts_with(std::string("invalid args `") + argument +
                                                                   "` for command `notify`: "))
        << std::get<CommandError>(result).message;
    EXPECT_TRUE(notifier.shown.empty()) << args.dump();
  }
}

TEST(Notify, AMessageWithALoneSurrogateNeverReachesTheCommand) {
  // What JSON.stringify makes of a broken string: refused before any text is counted.
  const auto call = read_command_call("tekrin://app/", R"({"command":"notify","args":{"title":"\ud83d","body":"b"}})");
  EXPECT_TRUE(std::holds_alternative<Refusal>(call));
}

}  // namespace
}  // namespace tekrin
