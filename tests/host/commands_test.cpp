#include <gtest/gtest.h>

#include "core/commands.h"

namespace tekrin {
namespace {

TEST(Greet, AnswersWithTheName) {
  auto result = invoke_command("greet", {{"name", "Salma"}});
  ASSERT_TRUE(std::holds_alternative<nlohmann::json>(result));
  EXPECT_EQ(std::get<nlohmann::json>(result), "Hello, Salma! This greeting comes from the Tekrin desktop host.");
}

TEST(Greet, EmptyNameLeavesNothingBetweenHelloAndBang) {
  auto result = invoke_command("greet", {{"name", ""}});
  ASSERT_TRUE(std::holds_alternative<nlohmann::json>(result));
  EXPECT_TRUE(std::get<nlohmann::json>(result).get<std::string>().starts_with("Hello, !"));
}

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

TEST(Commands, OnlyGreetExists) {
  for (const char* command : {"open", "exec", "Greet", ""})
    EXPECT_TRUE(std::holds_alternative<CommandError>(invoke_command(command, {{"name", "x"}}))) << command;
}

}  // namespace
}  // namespace tekrin
