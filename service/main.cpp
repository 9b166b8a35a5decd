#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "options.hpp"
#include "storage/database.hpp"

int main(int argc, char** argv) {
  tekrin::CommandLine command_line;
  try {
    command_line = tekrin::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "tekrin-service: %s\n", error.what());
    return 2;
  }
  if (command_line.show_help) {
    std::fputs(tekrin::usage().c_str(), stdout);
    return 0;
  }
  auto& options = command_line.options;

  // Signals are taken by one waiting thread, so stopping runs as ordinary code.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  try {
    if (!tekrin::storage::is_postgresql_location(options.database_path)) {
      const auto parent = std::filesystem::path(options.database_path).parent_path();
      if (!parent.empty()) std::filesystem::create_directories(parent);
    }
    tekrin::ServiceServer server(options);
    const int port = server.bind();
    std::thread waiter([&server, &signals] {
      int received = 0;
      sigwait(&signals, &received);
      server.stop();
    });
    // The address comes first and alone: scripts take the word after "on".
    std::printf("listening on http://%s:%d (storage: %s)\n", options.host.c_str(), port,
                server.database().description().c_str());
    std::fflush(stdout);
    server.listen();
    // A stop that did not come from a signal leaves the waiter blocked; wake it.
    kill(getpid(), SIGTERM);
    waiter.join();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tekrin-service: %s\n", error.what());
    return 1;
  }
  return 0;
}
