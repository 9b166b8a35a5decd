#include "domain/messages.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace tekrin::domain {
namespace {

std::set<std::string> placeholders(const std::string& text) {
  static const std::regex kPattern(R"(\{[A-Za-z]+\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPattern);
       it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

// Arabic letters are two bytes in UTF-8, led by 0xD8 to 0xDB.
bool has_arabic_letters(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0xD8 && c <= 0xDB) return true;
  }
  return false;
}

// The code names texts only by MessageKey, and the catalog does not build
// without a row for each key; this checks that each row says something in
// both languages, so no reader gets the other language's words or a blank.
TEST(Messages, EveryKeyHasItsOwnTextInBothLanguages) {
  for (int i = 0; i < static_cast<int>(MessageKey::Count); ++i) {
    const auto key = static_cast<MessageKey>(i);
    const std::string name(message_key_name(key));
    SCOPED_TRACE(name);
    const auto english = message(Language::English, key);
    const auto arabic = message(Language::Arabic, key);
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(has_arabic_letters(english)) << english;
    EXPECT_TRUE(has_arabic_letters(arabic)) << arabic;
    EXPECT_EQ(placeholders(english), placeholders(arabic));
  }
}

TEST(Messages, EverySubjectIsNamedInBothLanguages) {
  for (int i = 0; i < static_cast<int>(Subject::Count); ++i) {
    const auto subject = static_cast<Subject>(i);
    SCOPED_TRACE(i);
    const auto english = subject_name(Language::English, subject);
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(has_arabic_letters(english)) << english;
    EXPECT_TRUE(has_arabic_letters(subject_name(Language::Arabic, subject)));
  }
}

TEST(Messages, RefusalsFillEveryPlaceholderInTheAnswersLanguage) {
  EXPECT_EQ(not_found(Subject::Physician).text(Language::English), "Physician not found");
  EXPECT_EQ(not_found(Subject::Physician).text(Language::Arabic), "لم يتم العثور على الطبيب");
  const ServiceError too_short(400, "VALIDATION_ERROR", MessageKey::TooShort,
                               {{"field", "password"}, {"min", "8"}});
  EXPECT_EQ(too_short.text(Language::English), "password must be at least 8 characters");
  EXPECT_EQ(placeholders(too_short.text(Language::Arabic)), std::set<std::string>{});
}

}  // namespace
}  // namespace tekrin::domain
