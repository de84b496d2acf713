#pragma once
// The real program in a session of its own, for tests that talk to it while it
// runs: its input from a socket the test writes to (a program that has ended cannot
// kill the test with SIGPIPE), its output and its errors into files, its printer and
// other variables set for it alone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_output.hpp"
#include "tests/support/tmux_pane.hpp"

namespace varn {

struct ProgramEnd {
  std::string out;
  std::string err;
  int status = -1;
};

struct ProgramOptions {
  std::vector<std::pair<std::string, std::string>> env;
  rlim_t file_size_limit = RLIM_INFINITY;
};

class Program {
 public:
  Program(const std::filesystem::path& dir, const std::string& name, const std::string& printer,
          const ProgramOptions& options = {})
      : out_(dir / (name + ".out")), err_(dir / (name + ".err")) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      ADD_FAILURE() << std::strerror(errno);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      dup2(ends[1], STDIN_FILENO);
      dup2(open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
      dup2(open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
      unsetenv("NO87");
      unsetenv("TERM");
      unsetenv("VARN_PRINTER_TIMEOUT_MS");
      unsetenv("LPDEST");  // the print service's default destination is the test's to set
      unsetenv("PRINTER");
      setenv("VARN_PRINTER", printer.c_str(), 1);
      for (const auto& [variable, value] : options.env) setenv(variable.c_str(), value.c_str(), 1);
      if (options.file_size_limit != RLIM_INFINITY) {
        // The limit's write fails with EFBIG instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{options.file_size_limit, options.file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      execl(VARN_BINARY, VARN_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    input_ = ends[0];
  }
  ~Program() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0 && !finished_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  void type(const std::string& text) const {
    std::string_view rest = text;
    while (!rest.empty()) {
      const ssize_t n = send(input_, rest.data(), rest.size(), MSG_NOSIGNAL);
      if (n <= 0) return;  // the program has ended; its output tells why
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // The rest of the input, then the end of it, then the program's end.
  ProgramEnd finish(const std::string& rest = "0\n") {
    type(rest);
    shutdown(input_, SHUT_WR);
    // A program that hangs fails the test instead of holding it for ever.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end";
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    finished_ = true;
    return {read_text_file(out_), read_text_file(err_), shell_status(status)};
  }

 private:
  std::filesystem::path out_;
  std::filesystem::path err_;
  pid_t pid_ = -1;
  int input_ = -1;
  bool finished_ = false;
};

}  // namespace varn
