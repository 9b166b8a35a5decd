#pragma once

#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace tekrin::http {

// Which pages of other origins may call the service, and what they may send.
class CrossOrigin {
 public:
  explicit CrossOrigin(std::vector<std::string> allowed_origins)
      : allowed_origins_(std::move(allowed_origins)) {}

  // Grants an allowed origin the answer; does nothing when the answer was already seen to.
  void grant(const httplib::Request& request, httplib::Response& response) const;
  // Answers the browser's question before a call (OPTIONS).
  void answer_preflight(const httplib::Request& request, httplib::Response& response) const;

 private:
  std::vector<std::string> allowed_origins_;
};

}  // namespace tekrin::http
