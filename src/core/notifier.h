#pragma once

#include <string>

namespace tekrin {

// Plain text: no markup in either is meant to be interpreted.
struct Notification {
  std::string title;
  std::string body;
};

// Where the `notify` command hands its notification: the desktop's own
// notification service, or a record in the window tests' build.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual void show(const Notification& notification) = 0;
};

}  // namespace tekrin
