#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tekrin::domain {

enum class Language { Arabic, English };

// "ar" and "en" pick a language; anything else (or nothing) answers in English.
Language language_from_code(const std::string& code);
std::string language_code(Language language);

// Every text the service says. The code names a text only by one of these, so
// a text it asks for always exists; the catalog holds each in both languages.
enum class MessageKey {
  InvalidJson,
  BodyNotObject,
  Required,
  MustBeString,
  MustBeInteger,
  MustBePositive,
  MustBeNumber,
  MustBeBoolean,
  InvalidCharacters,
  TooShort,
  TooLong,
  OutOfRange,
  OneOf,
  UnknownType,
  UnknownPlan,
  NotFound,
  RouteNotFound,
  MethodNotAllowed,
  Unauthorized,
  InvalidCredentials,
  InvalidRefreshToken,
  TooManyAttempts,
  TooManyPasswordAttempts,
  UserNameTaken,
  RegistrationClosed,
  EmergencyRoomLimitReached,
  WrongOldPassword,
  PayloadTooLarge,
  UnsupportedMediaType,
  BadRequest,
  DatabaseUnavailable,
  InternalError,
  // Not a text: how many there are.
  Count,
};

// What a "not found" refusal speaks of, named in the answer's language.
enum class Subject { Organization, Hospital, EmergencyRoom, Physician, EmergencyCase, Count };

// The text in the language, with each {name} replaced by its argument.
std::string message(Language language, MessageKey key,
                    const std::map<std::string, std::string>& args = {});
std::string subject_name(Language language, Subject subject);
// How the catalog knows the key ("invalidJson"), for logs.
std::string_view message_key_name(MessageKey key);

// A refusal that the routes turn into the error envelope with this status.
class ServiceError : public std::exception {
 public:
  ServiceError(int status, std::string code, MessageKey key,
               std::map<std::string, std::string> args = {})
      : status_(status), code_(std::move(code)), key_(key), args_(std::move(args)) {}

  int status() const { return status_; }
  const std::string& code() const { return code_; }
  MessageKey key() const { return key_; }
  const std::map<std::string, std::string>& args() const { return args_; }
  std::string text(Language language) const;
  const char* what() const noexcept override { return code_.c_str(); }
  // Fills the text's {what}.
  ServiceError& about(Subject subject) {
    subject_ = subject;
    return *this;
  }
  // Seconds a client should wait before trying again (sent as Retry-After).
  ServiceError& retry_after(int seconds) {
    retry_after_ = seconds;
    return *this;
  }
  int retry_after_seconds() const { return retry_after_; }
  // A fixed text, never translated, that the answer also carries as its
  // top-level `message`, for a client that recognises the refusal by it.
  ServiceError& with_top_level_message(std::string text) {
    top_level_message_ = std::move(text);
    return *this;
  }
  const std::optional<std::string>& top_level_message() const { return top_level_message_; }

 private:
  int status_;
  std::string code_;
  MessageKey key_;
  std::map<std::string, std::string> args_;
  std::optional<Subject> subject_;
  int retry_after_ = 0;
  std::optional<std::string> top_level_message_;
};

ServiceError not_found(Subject what);
ServiceError validation_error(const std::string& field, MessageKey rule);
ServiceError user_name_taken();

}  // namespace tekrin::domain
