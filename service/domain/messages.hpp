#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>

namespace tekrin::domain {

enum class Language { Arabic, English };

// "ar" and "en" pick a language; anything else (or nothing) answers in English.
Language languageFromCode(const std::string& code);
std::string languageCode(Language language);

// The service's own texts, looked up by key and filled with {name} arguments.
std::string message(Language language, const std::string& key,
                    const std::map<std::string, std::string>& args = {});

// A refusal that the routes turn into the error envelope with this status.
class ServiceError : public std::exception {
 public:
  ServiceError(int status, std::string code, std::string key,
               std::map<std::string, std::string> args = {})
      : status_(status), code_(std::move(code)), key_(std::move(key)), args_(std::move(args)) {}

  int status() const { return status_; }
  const std::string& code() const { return code_; }
  const std::string& key() const { return key_; }
  const std::map<std::string, std::string>& args() const { return args_; }
  std::string text(Language language) const { return message(language, key_, args_); }
  const char* what() const noexcept override { return code_.c_str(); }
  // Seconds a client should wait before trying again (sent as Retry-After).
  ServiceError& retryAfter(int seconds) {
    retryAfter_ = seconds;
    return *this;
  }
  int retryAfterSeconds() const { return retryAfter_; }
  // A fixed text, never translated, that the answer also carries as its
  // top-level `message`, for a client that recognises the refusal by it.
  ServiceError& withTopLevelMessage(std::string text) {
    topLevelMessage_ = std::move(text);
    return *this;
  }
  const std::optional<std::string>& topLevelMessage() const { return topLevelMessage_; }

 private:
  int status_;
  std::string code_;
  std::string key_;
  std::map<std::string, std::string> args_;
  int retryAfter_ = 0;
  std::optional<std::string> topLevelMessage_;
};

ServiceError notFound(const std::string& what);
ServiceError validationError(const std::string& field, const std::string& rule);
ServiceError userNameTaken();

}  // namespace tekrin::domain
