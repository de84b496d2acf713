#pragma once
// A private print service for tests: the system's cupsd with its own configuration,
// spool, cache, state and logs in a temporary directory, listening on a Unix socket
// there and nowhere else. Its queues are raw and print through a backend of the
// test's own that appends each job to a file ("paper") in that directory. Started
// in the foreground as a child of the test and stopped by its process id.
//
// Failing to start is a test failure, never a skip: ok() is false and the reason
// has been reported.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_output.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {

class PrintService {
 public:
  PrintService() : scratch_("varn-print-service"), dir_(scratch_.path()) {
    if (dir_.empty()) return;
    socket_ = (dir_ / "cups.sock").string();
    if (!std::filesystem::exists(cupsd)) {
      ADD_FAILURE() << cupsd << " is missing: the tests need the print service (Debian cups)";
      return;
    }
    write_configuration();
    start();
  }
  ~PrintService() { stop(); }
  PrintService(const PrintService&) = delete;
  PrintService& operator=(const PrintService&) = delete;

  [[nodiscard]] bool ok() const { return running_; }
  // The value of CUPS_SERVER that reaches it.
  [[nodiscard]] const std::string& server() const { return socket_; }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
  // What the queue's printer has received, every job appended.
  [[nodiscard]] std::string paper(const std::string& queue) const {
    return read_text_file(paper_path(queue));
  }

  // One line per job the queue's printer received: its title and document format.
  [[nodiscard]] std::string jobs(const std::string& queue) const {
    return read_text_file(paper_path(queue).string() + ".jobs");
  }

  // A raw queue, enabled and accepting jobs, its paper a file of its own.
  bool add_queue(const std::string& queue) const {
    return command({"lpadmin", "-p", queue, "-E", "-v", "append:" + paper_path(queue).string(),
                    "-m", "raw"}) == 0;
  }
  // A client command of the service (lpadmin, lpstat, cupsdisable, ...) aimed at it.
  int command(const std::vector<std::string>& args) const { return run_client(args, nullptr); }
  std::string output_of(const std::vector<std::string>& args) const {
    std::string out;
    run_client(args, &out);
    return out;
  }
  // The queue's jobs that have completed, one line each.
  [[nodiscard]] int completed_jobs(const std::string& queue) const {
    const std::string list = output_of({"lpstat", "-W", "completed", "-o", queue});
    int lines = 0;
    for (char c : list) lines += c == '\n' ? 1 : 0;
    return lines;
  }
  // Waits until the queue has that many completed jobs; false after ten seconds.
  bool await_completed(const std::string& queue, int jobs) const {
    return eventually([&] { return completed_jobs(queue) >= jobs; }) &&
           completed_jobs(queue) == jobs;
  }

  // Ends the daemon (SIGTERM, then waits for it).
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    running_ = false;
  }

 private:
  static constexpr const char* cupsd = "/usr/sbin/cupsd";
  static constexpr const char* system_server_bin = "/usr/lib/cups";

  [[nodiscard]] std::filesystem::path paper_path(const std::string& queue) const {
    return dir_ / ("paper-" + queue);
  }

  void write_configuration() const {
    namespace fs = std::filesystem;
    for (const char* sub : {"conf", "spool", "cache", "state", "log", "bin/backend"})
      fs::create_directories(dir_ / sub);
    // The system's helper programs, but a backend folder of our own.
    for (const char* helper : {"cgi-bin", "daemon", "filter", "monitor", "notifier", "driver"}) {
      std::error_code ignored;
      fs::create_directory_symlink(fs::path(system_server_bin) / helper, dir_ / "bin" / helper,
                                   ignored);
    }
    // Root runs the daemon's helpers as lp; everyone else runs them as themselves.
    std::string user_name = "lp", group_name = "lp";
    if (geteuid() != 0) {
      const passwd* me = getpwuid(geteuid());
      const struct group* mine = getgrgid(getegid());
      user_name = me != nullptr ? me->pw_name : "nobody";
      group_name = mine != nullptr ? mine->gr_name : "nogroup";
    }
    const std::string d = dir_.string();
    std::ofstream(dir_ / "conf" / "cups-files.conf")
        << "ServerRoot " << d << "/conf\n"
        << "RequestRoot " << d << "/spool\n"
        << "CacheDir " << d << "/cache\n"
        << "StateDir " << d << "/state\n"
        << "ServerBin " << d << "/bin\n"
        << "DataDir /usr/share/cups\n"
        << "ErrorLog " << d << "/log/error_log\n"
        << "AccessLog " << d << "/log/access_log\n"
        << "PageLog " << d << "/log/page_log\n"
        << "FileDevice Yes\n"
        << "User " << user_name << "\nGroup " << group_name << "\nSystemGroup root\n"
        << "Sandboxing Relaxed\n";
    // The socket only; every request allowed, no authentication asked.
    std::ofstream(dir_ / "conf" / "cupsd.conf")
        << "Listen " << socket_ << "\n"
        << "LogLevel debug\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
        << "Timeout 2\n"  // an idle connection is closed soon, as a busy server would
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    // Each job appended to the file the device URI names. Mode 0700 and owned by
    // whoever runs the daemon: the daemon then runs it as that user, who can write
    // into this private directory.
    const fs::path backend = dir_ / "bin" / "backend" / "append";
    std::ofstream(backend) << "#!/bin/sh\n"
                           << "[ $# -eq 0 ] && exit 0\n"  // asked to list devices: none
                           << "paper=${DEVICE_URI#append:}\n"
                           << "printf '%s %s\\n' \"$3\" \"$CONTENT_TYPE\" >> \"$paper.jobs\"\n"
                           << "if [ $# -ge 6 ]; then cat \"$6\" >> \"$paper\"; "
                           << "else cat >> \"$paper\"; fi\n";
    fs::permissions(backend, fs::perms::owner_all);
  }

  void start() {
    const std::string conf = (dir_ / "conf" / "cupsd.conf").string();
    const std::string files = (dir_ / "conf" / "cups-files.conf").string();
    const std::string log = (dir_ / "log" / "cupsd.out").string();
    pid_ = fork();
    if (pid_ == 0) {
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      closefrom(STDERR_FILENO + 1);
      execl(cupsd, cupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    running_ = eventually([&] {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) return true;  // ended: checked below
      return output_of({"lpstat", "-r"}) == "scheduler is running\n";
    });
    int status = 0;
    if (!running_ || waitpid(pid_, &status, WNOHANG) != 0) {
      running_ = false;
      ADD_FAILURE() << "cupsd did not start:\n"
                    << read_text_file(log) << read_text_file(dir_ / "log" / "error_log");
    }
  }

  // The client with CUPS_SERVER pointing here and a home of its own (no lpoptions).
  int run_client(const std::vector<std::string>& args, std::string* out) const {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
      dup2(pipe_ends[1], STDOUT_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      closefrom(STDERR_FILENO + 1);
      setenv("CUPS_SERVER", socket_.c_str(), 1);
      setenv("HOME", dir_.c_str(), 1);
      unsetenv("LPDEST");
      unsetenv("PRINTER");
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(pipe_ends[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
      if (out != nullptr) out->append(buffer, static_cast<std::size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return shell_status(status);
  }

  ScratchDir scratch_;
  std::filesystem::path dir_;
  std::string socket_;
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace varn
