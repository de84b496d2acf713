#pragma once
// A private print service for tests: the system's cupsd with its own configuration,
// spool, cache, state and logs in a temporary directory, listening on a Unix socket
// there and nowhere else. Its queues are raw and print through backends of the
// test's own that record each job (its number, title, format, options and bytes)
// and append its bytes to a file ("paper") in that directory; a queue's backend can
// also hold each job until released, or fail it. Started in the foreground as a
// child of the test and stopped (or killed) by its process id. The client commands
// and the program get that directory as their home and client configuration folder,
// so no saved option of the machine's or the user's reaches them.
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

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_output.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {

// One job as a queue's backend received it.
struct ReceivedJob {
  int id = 0;
  std::string title;
  std::string format;   // the document's MIME type
  std::string options;  // as the service hands them to the printer: "name=value ..."
  std::string bytes;
};

struct PrintServiceSettings {
  bool debug_log = true;          // the daemon's log in full; off for long runs
  bool answers_job_lists = true;  // false: it refuses to list jobs (Get-Jobs)
  int max_request_kib = 0;        // a request (with its document) at most that long; 0: any
};

// What a queue's printer does with each job once it has recorded it.
enum class QueueBackend {
  Append,  // prints it: the job completes
  Hold,    // waits until release() (or the service's end) before it completes
  Fail,    // fails, and the queue aborts the job
};

class PrintService {
 public:
  explicit PrintService(PrintServiceSettings settings = {})
      : settings_(settings), scratch_("varn-print-service"), dir_(scratch_.path()) {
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
  // What a client of it gets in its environment: the server, and a home and a
  // client configuration folder of its own.
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> client_environment() const {
    return {{"CUPS_SERVER", socket_},
            {"HOME", dir_.string()},
            {"CUPS_SERVERROOT", client_config().string()}};
  }
  // The same for a run of the program (tests/support/program_run.hpp), printing to
  // VARN_PRINTER=printer, then more of the run's own.
  [[nodiscard]] Environment program_environment(const std::string& printer,
                                                const Environment& more = {}) const {
    Environment env = {{"VARN_PRINTER", printer}};
    for (const auto& [variable, value] : client_environment()) env.emplace_back(variable, value);
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
  // The client configuration folder of the tests' clients (CUPS_SERVERROOT), where
  // their saved options (lpoptions) are read.
  [[nodiscard]] std::filesystem::path client_config() const { return dir_ / "client"; }
  // What the queue's printer has received, every job appended.
  [[nodiscard]] std::string paper(const std::string& queue) const {
    return read_text_file(paper_path(queue));
  }

  // One line per job the queue's printer received: its title and document format.
  [[nodiscard]] std::string jobs(const std::string& queue) const {
    std::string lines;
    for (const ReceivedJob& job : received(queue)) lines += job.title + " " + job.format + "\n";
    return lines;
  }

  // Every job the queue's printer received, in the order received.
  [[nodiscard]] std::vector<ReceivedJob> received(const std::string& queue) const {
    std::vector<ReceivedJob> jobs;
    std::istringstream records(read_text_file(paper_path(queue).string() + ".jobs"));
    for (std::string line; std::getline(records, line);) {
      std::vector<std::string> fields;
      std::istringstream split(line);
      for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
      fields.resize(4);
      ReceivedJob job{0, fields[1], fields[2], fields[3], {}};
      std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), job.id);
      job.bytes = read_text_file(paper_path(queue).string() + "." + fields[0]);
      jobs.push_back(std::move(job));
    }
    return jobs;
  }

  // A raw queue, enabled and accepting jobs, its paper a file of its own.
  bool add_queue(const std::string& queue, QueueBackend backend = QueueBackend::Append) const {
    const char* scheme = backend == QueueBackend::Append ? "append:"
                         : backend == QueueBackend::Hold ? "hold:"
                                                         : "fail:";
    std::vector<std::string> args = {
        "lpadmin", "-p", queue, "-E", "-v", scheme + paper_path(queue).string(), "-m", "raw"};
    if (backend == QueueBackend::Fail) {
      args.emplace_back("-o");
      args.emplace_back("printer-error-policy=abort-job");
    }
    return command(args) == 0;
  }
  // Lets a holding queue's printer finish the job it holds, and every later one.
  void release(const std::string& queue) const {
    std::ofstream(paper_path(queue).string() + ".release").put('\n');
  }
  // A client command of the service (lpadmin, lpstat, cupsdisable, ...) aimed at it.
  int command(const std::vector<std::string>& args) const { return run_client(args, nullptr); }
  std::string output_of(const std::vector<std::string>& args) const {
    std::string out;
    run_client(args, &out);
    return out;
  }
  // The queue's jobs that have completed, one line each. The service lists 500 jobs
  // at the most; completed_job_count() counts beyond.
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
  // The jobs of every queue that the service has logged as completed.
  [[nodiscard]] int completed_job_count() const {
    const std::string log = read_text_file(dir_ / "log" / "error_log");
    int count = 0;
    for (std::size_t at = log.find("] Job completed."); at != std::string::npos;
         at = log.find("] Job completed.", at + 1))
      ++count;
    return count;
  }

  // Ends the daemon (SIGTERM, then waits for it).
  void stop() { end(SIGTERM); }
  // Kills the daemon at once (SIGKILL), as a crash would, and waits for it.
  void kill_daemon() { end(SIGKILL); }

 private:
  void end(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    running_ = false;
  }

  static constexpr const char* cupsd = "/usr/sbin/cupsd";
  static constexpr const char* system_server_bin = "/usr/lib/cups";

  [[nodiscard]] std::filesystem::path paper_path(const std::string& queue) const {
    return dir_ / ("paper-" + queue);
  }

  void write_configuration() const {
    namespace fs = std::filesystem;
    for (const char* sub : {"conf", "client", "spool", "cache", "state", "log", "bin/backend"})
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
        << "LogLevel " << (settings_.debug_log ? "debug" : "info") << "\n"
        << "Browsing No\nWebInterface No\nDefaultAuthType None\n"
        << "Timeout 2\n"  // an idle connection is closed soon, as a busy server would
        << "MaxJobs 0\n"  // every job of a long run kept, to be counted
        << "MaxRequestSize " << settings_.max_request_kib << "k\n"
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n"
        << (settings_.answers_job_lists ? ""
                                        : "  <Limit Get-Jobs>\n    Require user nobody-at-all\n"
                                          "  </Limit>\n")
        << "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    // Each job recorded beside the paper file the device URI names (its bytes in a
    // file of its own, a line of its number, title, format and options), then its
    // bytes appended to the paper. Mode 0700 and owned by whoever runs the daemon:
    // the daemon then runs it as that user, who can write into this directory.
    for (const char* kind : {"append", "hold", "fail"}) {
      const fs::path backend = dir_ / "bin" / "backend" / kind;
      std::ofstream(backend)
          << "#!/bin/sh\n"
          << "[ $# -eq 0 ] && exit 0\n"  // asked to list devices: none
          << "paper=${DEVICE_URI#*:}\n"
          << "if [ $# -ge 6 ]; then cat \"$6\" > \"$paper.$1\"; else cat > \"$paper.$1\"; fi\n"
          << "printf '%s\\t%s\\t%s\\t%s\\n' \"$1\" \"$3\" \"$CONTENT_TYPE\" \"$5\" >> "
             "\"$paper.jobs\"\n"
          << "cat \"$paper.$1\" >> \"$paper\"\n"
          // Holding: until released, or until the daemon that started it has gone.
          << "[ \"${DEVICE_URI%%:*}\" = hold ] && while [ ! -e \"$paper.release\" ] && "
          << "kill -0 \"$PPID\" 2>/dev/null; do sleep 0.05; done\n"
          << "[ \"${DEVICE_URI%%:*}\" = fail ] && exit 1\n"
          << "exit 0\n";
      fs::permissions(backend, fs::perms::owner_all);
    }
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

  // The client with CUPS_SERVER pointing here and a home and client configuration
  // folder of its own (no lpoptions but the test's).
  int run_client(const std::vector<std::string>& args, std::string* out) const {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
      dup2(pipe_ends[1], STDOUT_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      closefrom(STDERR_FILENO + 1);
      for (const auto& [variable, value] : client_environment())
        setenv(variable.c_str(), value.c_str(), 1);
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

  PrintServiceSettings settings_;
  ScratchDir scratch_;
  std::filesystem::path dir_;
  std::string socket_;
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace varn
