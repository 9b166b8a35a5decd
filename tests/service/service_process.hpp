/*
 * Runs the service as a child process for a test and can put it under a load of writes. A
 * ServiceProcess forks in its constructor; a test then polls the output file for the port, talks
 * HTTP to it, and signals or waits for the child. Once a wait has reaped the child, exited_ stops
 * the destructor from killing that process id. PhysicianWriters posts to such a port until it is
 * stopped or a request gets no answer.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "service_fixture.hpp"

namespace tekrin::testing {

// The real tekrin-service program, its output captured in files.
class ServiceProcess {
 public:
  // count is raised while out_ is set and read again for err_, so out_ must stay declared first.
  // The first process gets out-1 and err-1, the next out-2 and err-2, even in one directory.
  ServiceProcess(const std::filesystem::path& directory, std::vector<std::string> arguments)
      : out_(directory / ("out-" + std::to_string(++count))),
        err_(directory / ("err-" + std::to_string(count))) {
    pid_ = fork();
    if (pid_ == 0) {
      const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<char*> argv;
      static std::string program = TEKRIN_SERVICE_PROGRAM;
      argv.push_back(program.data());
      for (auto& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      // execv returns only when it fails. _exit then ends the child at once, so it does not run on
      // into the test program's own code.
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~ServiceProcess() {
    // After a failed fork pid_ is -1, and kill(-1) would signal every process the user may signal.
    // The id of a reaped child may already belong to another process.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Waits for the ready line and returns the port it names, or 0.
  int wait_until_listening() {
    using namespace std::chrono_literals;
    const std::regex ready("listening on http://127\\.0\\.0\\.1:([0-9]+)");
    // 600 polls of 50 ms make about 30 seconds.
    for (int i = 0; i < 600; ++i) {
      std::smatch match;
      const auto text = output();
      if (std::regex_search(text, match, ready)) return std::stoi(match[1]);
      if (exited()) return 0;
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }
  int signal_and_wait(int signal) {
    using namespace std::chrono_literals;
    kill(pid_, signal);
    return wait_at_most(20s);
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return status;
  }
  // Like wait(), but gives up (and fails the test) after the deadline.
  int wait_at_most(std::chrono::milliseconds deadline) {
    using namespace std::chrono_literals;
    for (auto waited = 0ms; waited < deadline; waited += 50ms) {
      int status = 0;
      // With WNOHANG the call gives 0 while the child still runs and its id once it has ended. The
      // value returned is the raw wait status, not the exit code.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return status;
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the program did not stop in time";
    return -1;
  }
  // Reaps an ended child and drops its status, so a caller that needs the status must get it from
  // wait() or wait_at_most() instead.
  bool exited() {
    if (exited_) return true;
    int status = 0;
    exited_ = waitpid(pid_, &status, WNOHANG) == pid_;
    return exited_;
  }
  std::string output() const { return read(out_); }
  // A line of /proc/<pid>/status, such as "VmHWM", in kB.
  long status_kb(const std::string& field) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line)) {
      // The colon keeps a field from matching a longer name. stol skips blanks and stops at the
      // unit, so "VmHWM:   5120 kB" gives 5120.
      if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
  }
  std::string errors() const { return read(err_); }

 private:
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static inline int count = 0;
  std::filesystem::path out_;
  std::filesystem::path err_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

// Four writers creating physicians on one port until stopped, keeping the id of every
// write the service answered: what a crash in the middle must not lose.
class PhysicianWriters {
 public:
  PhysicianWriters(int port, const std::string& token) {
    for (int t = 0; t < 4; ++t)
      writers_.emplace_back([this, port, token, t] { write(port, token, t); });
  }
  ~PhysicianWriters() { stop(); }

  std::size_t answered_count() {
    std::lock_guard lock(mutex_);
    return answered_.size();
  }
  // Stops the writers and gives every answered id; the writers end at their next answer or refusal.
  std::set<std::int64_t> stop() {
    stop_ = true;
    // A joined thread is no longer joinable, so the destructor can call stop() again after a test
    // has.
    for (auto& writer : writers_)
      if (writer.joinable()) writer.join();
    std::lock_guard lock(mutex_);
    return answered_;
  }

 private:
  void write(int port, const std::string& token, int writer) {
    httplib::Client raw("127.0.0.1", port);
    raw.set_read_timeout(5, 0);
    for (int i = 0; !stop_; ++i) {
      const json body = {
          {"drName", "Dr. Crash " + std::to_string(writer) + "-" + std::to_string(i)},
          {"specialtyName", "Durability"},
          {"hospitalId", 2}};
      auto result =
          raw.Post((kEmergencyRoom + "/physicians").c_str(), {{"Authorization", "Bearer " + token}},
                   body.dump(), "application/json");
      // No answer came, for example because the process was killed. The write may still have been
      // stored, so answered_ can hold fewer ids than the database.
      if (!result) break;
      if (result->status == 201) {
        std::lock_guard lock(mutex_);
        answered_.insert(json::parse(result->body)["data"]["id"].get<std::int64_t>());
      }
    }
  }

  std::mutex mutex_;
  std::set<std::int64_t> answered_;
  std::atomic<bool> stop_ = false;
  std::vector<std::thread> writers_;
};

}  // namespace tekrin::testing
