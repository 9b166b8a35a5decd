/*
 * Checks how a raw message from the page becomes a typed call or a refusal. Both readers take the
 * address of the sending page and the JSON text, and return a variant holding either the call or a
 * Refusal with its message. The page is judged by the same rule as is_app_page, and the remaining
 * tests fix a good page and vary only the message.
 */
#include <gtest/gtest.h>

#include "core/page_message.h"

namespace tekrin {
namespace {

// An address that passes is_app_page, so a refusal in the tests below can only come from the
// message.
constexpr const char* kReportsPage = "tekrin://app/er/reports";

TEST(PageMessage, OnlyTheAppsOwnPageMayCall) {
  const std::pair<const char*, bool> pages[] = {
      {"tekrin://app/", true},    {"tekrin://app/login?x=1", true},
      {"tekrin://app", false},  // never a loaded page: WebKit always has a path
      {"tekrin://apple/", false}, {"tekrin://app.evil/", false},
      {"https://app/", false},    {"https://example.org/tekrin://app/", false},
      {"about:blank", false},     {"", false},
  };
  for (const auto& [page, allowed] : pages) {
    EXPECT_EQ(is_app_page(page), allowed) << page;
    // The message is well formed, so the page alone decides the result, here and in the open call
    // below.
    const auto call = read_command_call(page, R"({"command":"greet","args":{"name":"x"}})");
    EXPECT_EQ(std::holds_alternative<CommandCall>(call), allowed) << page;
    if (!allowed) {
      EXPECT_EQ(std::get<Refusal>(call).message, "only the application's page may call the host");
    }
    EXPECT_EQ(std::holds_alternative<OpenCall>(read_open_call(page, R"({"path":"https://example.org"})")), allowed)
        << page;
  }
}

TEST(PageMessage, CommandCallCarriesNameAndArguments) {
  const auto call = read_command_call(kReportsPage, R"({"command":"greet","args":{"name":"Salma"}})");
  ASSERT_TRUE(std::holds_alternative<CommandCall>(call));
  EXPECT_EQ(std::get<CommandCall>(call).command, "greet");
  // The doubled braces build an object with one key, whereas json({1, 2}) further down builds an
  // array.
  EXPECT_EQ(std::get<CommandCall>(call).args, nlohmann::json({{"name", "Salma"}}));

  // Without args the command still gets an object to check.
  const auto bare = read_command_call(kReportsPage, R"({"command":"greet"})");
  ASSERT_TRUE(std::holds_alternative<CommandCall>(bare));
  EXPECT_EQ(std::get<CommandCall>(bare).args, nlohmann::json::object());

  // Arguments of the wrong shape pass through for the command to reject by name.
  const auto odd = read_command_call(kReportsPage, R"({"command":"greet","args":[1,2]})");
  ASSERT_TRUE(std::holds_alternative<CommandCall>(odd));
  EXPECT_EQ(std::get<CommandCall>(odd).args, nlohmann::json({1, 2}));
}

// Text that does not parse, such as "" or "{", gets the same refusal as valid JSON without a
// string under "command"; no parse error may escape to the caller.
TEST(PageMessage, RefusesMessagesOfTheWrongShape) {
  const char* messages[] = {
      "null",
      "",
      "{",
      "[]",
      R"("greet")",
      "{}",
      R"({"command":5})",
      R"({"command":null})",
      R"({"command":["greet"]})",
      R"({"name":"greet"})",
  };
  for (const char* message : messages) {
    const auto call = read_command_call(kReportsPage, message);
    // ASSERT rather than EXPECT, because std::get on the wrong alternative throws.
    ASSERT_TRUE(std::holds_alternative<Refusal>(call)) << message;
    EXPECT_EQ(std::get<Refusal>(call).message, "a command call needs a command name") << message;
  }
  const char* opens[] = {"null", "{}", R"({"path":1})", R"({"path":{"href":"https://x.org"}})",
                         R"({"url":"https://x"})"};
  for (const char* message : opens) {
    const auto call = read_open_call(kReportsPage, message);
    ASSERT_TRUE(std::holds_alternative<Refusal>(call)) << message;
    // The page sees which argument of which call was wrong.
    EXPECT_EQ(std::get<Refusal>(call).message, "invalid args `path` for command `open`") << message;
  }
}

TEST(PageMessage, OpenCallCarriesThePathUnchanged) {
  // The escape %20 has to survive: decoding it here would change the address that is later judged
  // and opened.
  const auto call = read_open_call(kReportsPage, R"({"path":"mailto:support@tekrin.app?subject=a%20b"})");
  ASSERT_TRUE(std::holds_alternative<OpenCall>(call));
  EXPECT_EQ(std::get<OpenCall>(call).path, "mailto:support@tekrin.app?subject=a%20b");
}

}  // namespace
}  // namespace tekrin
