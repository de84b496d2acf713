#pragma once
// The one way the tests start a built program (varn, or the console driver): its
// arguments, its standard streams, its environment, its limits and its user, then its
// end (status, what it wrote, its peak memory), all from one description of the run.
//
// The program is started by a small go-between (program_run_helper.cpp) whose child
// it is, so that its peak memory counts nothing of the test's. Every run starts in a
// session of its own (no controlling terminal, whatever the developer's), with every
// signal at its default and none blocked, nothing open but its three standard
// descriptors, and one clean environment: the test's own without
// the variables that choose what the program does (NO87, TERM, VARN_*, LPDEST,
// PRINTER, CUPS_*, the locale, the terminal's size and terminfo folders,
// SOURCE_DATE_EPOCH, PAPERSIZE), and with HOME and the XDG folders (the shared data
// folders too, so that no installed board is found) in a scratch folder of the
// run, so that no test reads the developer's settings; VARN_PRINTER a missing file
// there, so that no run prints on the machine's own printer; LANG=C.UTF-8; and the
// paper's date fixed (fixed_date_epoch). The run's own variables come on top.
//
//   // Arguments only: standard input /dev/null, both outputs collected.
//   const ProgramEnd end = run_program({"plan", plan, "--format", "json"});
//   EXPECT_EQ(end.status, 0) << end.err;
//
//   // Input as bytes, a variable of the run's own, a limit on every file it writes.
//   run_program({}, {.in = Input::bytes("450.0125\n460.0125\np0\n"),
//                    .env = {{"VARN_PRINTER", paper}},
//                    .limits = {.file_size = 4096}});
//
//   // Standard output a pipe whose reader has gone, SIGPIPE ignored as a shell's
//   // `trap '' PIPE` leaves it; another user than root.
//   run_program({"--help"}, {.out = Output::reader_gone(), .ignored_signals = {SIGPIPE}});
//   run_program({"plan", plan, "-o", locked_out}, {.as_other_user = true});
//
//   // Left running: typed into while it runs, signalled, then ended.
//   RunningProgram program({}, {.in = Input::pipe(), .env = {{"VARN_PRINTER", device}}});
//   program.type("450.0125\n460.0125\np");
//   program.signal(SIGTERM);
//   const ProgramEnd end = program.finish();
//
//   // In a terminal of the test's own (tmux keeps its own streams): the same
//   // environment and command line, TERM as the terminal sets it.
//   TmuxPane pane("varn-test", pane_command({}, {.env = {{"NO87", "X"}}}));
//
// A limit on the address space does not suit a sanitized build, whose shadow memory
// alone is terabytes of it: bound the memory there with peak_rss_kib instead.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_output.hpp"
#include "tests/support/program_run_report.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {

// Changes to the base environment, in order: a value sets the variable, nullopt
// removes it.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Standard input.
struct Input {
  enum class Kind { Null, Bytes, File, Closed, Pipe, Descriptor };
  Kind kind = Kind::Null;
  std::string text{};  // the bytes, or the file's path
  int fd = -1;

  static Input null() { return {}; }
  // A regular file holding the bytes, read from its start (so it can be sought in).
  static Input bytes(std::string bytes) { return {Kind::Bytes, std::move(bytes)}; }
  static Input file(const std::filesystem::path& path) { return {Kind::File, path.string()}; }
  static Input closed() { return {Kind::Closed}; }
  // A pipe the test writes into while the program runs: RunningProgram::type.
  static Input pipe() { return {Kind::Pipe}; }
  // A file the test has open: the program shares its offset, as a shell's
  // `{ varn; cat; } < file` does.
  static Input descriptor(int fd) { return {Kind::Descriptor, {}, fd}; }
};

// Standard output, or standard error.
struct Output {
  enum class Kind { Collected, Closed, Path, ReaderGone, Pipe };
  Kind kind = Kind::Collected;
  std::string name{};  // Kind::Path's

  // A file, read back into ProgramEnd (so a limit on file sizes applies to it).
  static Output collected() { return {}; }
  static Output closed() { return {Kind::Closed}; }
  // Opened for writing as it is, never created, so that a name that is not there
  // fails the start instead of becoming a file (/dev/full, a FIFO, a terminal).
  static Output path(const std::filesystem::path& name) { return {Kind::Path, name.string()}; }
  // A pipe whose reader has gone before the program starts: every write meets EPIPE.
  static Output reader_gone() { return {Kind::ReaderGone}; }
  // Standard output only: a pipe the test reads while the program runs
  // (RunningProgram::read_output) and may close to leave it readerless.
  static Output pipe() { return {Kind::Pipe}; }
};

// Resource limits of the child, soft and hard alike (as prlimit sets them); unset
// ones are the test's own.
struct Limits {
  std::optional<rlim_t> address_space{};  // bytes
  std::optional<rlim_t> file_size{};      // bytes: a write beyond meets EFBIG or SIGXFSZ
  std::optional<rlim_t> cpu_seconds{};
  std::optional<rlim_t> core_size{};  // 0: a signal that dumps core leaves no core
};

// One run. Fields in this order, for designated initializers.
struct Launch {
  Input in = Input::null();
  Output out = Output::collected();
  Output err = Output::collected();
  Environment env{};
  Limits limits{};
  std::vector<int> ignored_signals{};  // ignored from the start, as the program inherits it
  // Run by root, the program runs as nobody: for what root could do anyway, such
  // as writing into a read-only folder. Run by anyone else it changes nothing.
  bool as_other_user = false;
  std::filesystem::path working_directory{};  // empty: the test's own
  // Past it the program is killed and the test fails; for a program left running it
  // counts from finish().
  std::chrono::milliseconds deadline = std::chrono::seconds(60);
#ifdef VARN_BINARY
  std::string program = VARN_BINARY;
#else
  std::string program{};
#endif
};

struct ProgramEnd {
  std::string out{};  // what a collected output received
  std::string err{};
  int status = -1;  // as the shell's $? has it: the exit status, or 128 + the signal
  bool killed_at_deadline = false;
  // The most memory it had resident at once, in KiB: wait4's figure for the program,
  // forked from the small go-between (program_run_helper.cpp), so that none of the
  // test's own memory is counted in it.
  long peak_rss_kib = 0;
};

// The go-between that starts the program for the launcher (program_run_helper.cpp).
#ifdef VARN_RUN_HELPER
inline constexpr const char* helper_path = VARN_RUN_HELPER;
#else
inline constexpr const char* helper_path = "program_run_helper (VARN_RUN_HELPER unset)";
#endif

namespace program_run_detail {

// What varies from run to run, or may be set on the developer's machine, and
// changes what the program does or where it looks for settings.
inline bool left_out_of_every_run(std::string_view name) {
  for (const std::string_view exact :
       {"NO87", "TERM", "TERMINFO", "TERMINFO_DIRS", "COLUMNS", "LINES", "LPDEST", "PRINTER",
        "HOME", "LANG", "LANGUAGE", "SOURCE_DATE_EPOCH", "PAPERSIZE"}) {
    if (name == exact) return true;
  }
  for (const std::string_view prefix : {"VARN_", "CUPS_", "XDG_", "LC_"}) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

inline void apply(std::vector<std::string>& environment, const std::string& name,
                  const std::optional<std::string>& value) {
  std::erase_if(environment, [&](const std::string& entry) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
  });
  if (value) environment.push_back(name + "=" + *value);
}

// A step of the child's set-up that failed, with its errno, sent to the parent.
struct ChildFailure {
  int step = 0;
  int error = 0;
};
inline const char* step_name(int step) {
  static const char* const names[] = {"setsid",         "standard input", "standard output",
                                      "standard error", "a descriptor",   "setrlimit",
                                      "chdir",          "the other user", "execve"};
  return step >= 0 && step < 9 ? names[step] : "?";
}

// Everything the child needs, made before fork: after it only system calls.
struct ChildPlan {
  struct Stream {
    int fd = -1;                 // a descriptor to take
    const char* path = nullptr;  // else a file to open
    int flags = 0;
    bool closed = false;
  };
  const char* helper = nullptr;  // program_run_helper, which then starts the program
  char* const* argv = nullptr;
  char* const* envp = nullptr;
  Stream streams[3];
  std::vector<std::pair<int, rlim_t>> limits;
  std::vector<int> ignored_signals;
  const char* folder = nullptr;
  bool other_user = false;
  uid_t uid = 0;
  gid_t gid = 0;
  int report = -1;         // set-up failures, closed at exec
  int helper_report = -1;  // the go-between's reports, its descriptor 3
};

[[noreturn]] inline void become_program(const ChildPlan& plan) {
  // Above the standard three, whatever the test left open there.
  const int report = fcntl(plan.report, F_DUPFD_CLOEXEC, 10);
  if (report < 0) _exit(127);
  const auto fail = [report](int step) {
    const ChildFailure failure{step, errno};
    if (write(report, &failure, sizeof failure) < 0) _exit(127);
    _exit(127);
  };
  if (setsid() < 0) fail(0);
  for (int s = 1; s < NSIG; ++s) {
    if (s != SIGKILL && s != SIGSTOP) signal(s, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int s : plan.ignored_signals) signal(s, SIG_IGN);

  int source[3] = {-1, -1, -1};
  for (int i = 0; i < 3; ++i) {
    const ChildPlan::Stream& stream = plan.streams[i];
    if (stream.closed) continue;
    const int fd = stream.path != nullptr ? open(stream.path, stream.flags, 0600) : stream.fd;
    if (fd < 0) fail(1 + i);
    source[i] = fcntl(fd, F_DUPFD, 10);
    if (source[i] < 0) fail(4);
  }
  for (int i = 0; i < 3; ++i) {
    if (source[i] >= 0) {
      if (dup2(source[i], i) < 0) fail(4);
    } else if (close(i) < 0 && errno != EBADF) {
      fail(4);
    }
  }
  const int helper_report = fcntl(plan.helper_report, F_DUPFD, 10);
  if (helper_report < 0 || dup2(helper_report, 3) < 0) fail(4);
  // Nothing else of the test's reaches the program; the report closes at exec.
  close_range(4, static_cast<unsigned>(report) - 1, 0);
  close_range(static_cast<unsigned>(report) + 1, ~0U, 0);

  for (const auto& [resource, value] : plan.limits) {
    const rlimit limit{value, value};
    if (setrlimit(resource, &limit) != 0) fail(5);
  }
  if (plan.folder != nullptr && chdir(plan.folder) != 0) fail(6);
  if (plan.other_user &&
      (setgroups(0, nullptr) != 0 || setgid(plan.gid) != 0 || setuid(plan.uid) != 0)) {
    fail(7);
  }
  execve(plan.helper, plan.argv, plan.envp);
  fail(8);
  _exit(127);
}

// Waits for the child until the deadline, then kills it (its whole session) and
// waits again. False when it had to be killed.
inline bool wait_for_end(pid_t pid, std::chrono::steady_clock::time_point deadline, int& status,
                         rusage& usage) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool ended = false;
  for (;;) {
    const pid_t got = wait4(pid, &status, WNOHANG, &usage);
    if (got == pid || (got < 0 && errno != EINTR)) {
      ended = got == pid;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
      }
      break;
    }
    if (pidfd >= 0) {
      pollfd readable{pidfd, POLLIN, 0};
      poll(&readable, 1, static_cast<int>(std::min<long long>(left, 1000)));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (pidfd >= 0) close(pidfd);
  return ended;
}

}  // namespace program_run_detail

// The date on every run's paper, 2024-05-01T12:00:00Z, so that no output depends on
// the day the tests run.
inline constexpr const char* fixed_date_epoch = "1714564800";

// The base environment with the run's changes, as NAME=value entries. HOME and the
// XDG folders lie in `folder`/home, and the printer is a missing file there, so that
// no run reaches the machine's own printer unless the test names one.
inline std::vector<std::string> run_environment(const Environment& changes,
                                                const std::filesystem::path& folder) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (!program_run_detail::left_out_of_every_run(text.substr(0, text.find('='))))
      environment.emplace_back(text);
  }
  const std::string h = (folder / "home").string();
  for (const auto& [name, value] :
       {std::pair<const char*, std::string>{"HOME", h},
        {"XDG_CONFIG_HOME", h + "/.config"},
        {"XDG_CACHE_HOME", h + "/.cache"},
        {"XDG_DATA_HOME", h + "/.local/share"},
        {"XDG_STATE_HOME", h + "/.local/state"},
        {"XDG_DATA_DIRS", h + "/.local/system-share"},
        {"LANG", "C.UTF-8"},
        {"SOURCE_DATE_EPOCH", fixed_date_epoch},
        {"VARN_PRINTER", (folder / "no-such-dir" / "printer").string()}}) {
    environment.push_back(std::string(name) + "=" + value);
  }
  for (const auto& [name, value] : changes) program_run_detail::apply(environment, name, value);
  return environment;
}

// The built program, running. Its collected outputs, its standard input and its home
// lie in a scratch folder of the run's own, removed with it.
class RunningProgram {
 public:
  explicit RunningProgram(const std::vector<std::string>& args, Launch launch = {})
      : launch_(std::move(launch)) {
    start(args);
  }
  ~RunningProgram() {
    close_input();
    close_output();
    if (helper_ > 0 && !ended_) {
      kill(-helper_, SIGKILL);  // its session: the go-between and the program
      kill(helper_, SIGKILL);
      waitpid(helper_, nullptr, 0);
    }
    if (report_ >= 0) close(report_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The program's own process id (for /proc and signals).
  [[nodiscard]] pid_t pid() const { return pid_; }
  [[nodiscard]] bool started() const { return pid_ > 0 && !start_failed_; }

  // Into Input::pipe. False once the program no longer reads it (it has ended): a
  // write that finds no reader fails with EPIPE, and its SIGPIPE is taken back.
  bool type(std::string_view bytes) const {
    if (input_ < 0) return false;
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    int error = 0;
    while (!bytes.empty()) {
      const ssize_t n = write(input_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : EPIPE;
        break;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (error == EPIPE) {
      const timespec at_once{};
      sigtimedwait(&pipe_signal, nullptr, &at_once);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return error == 0;
  }
  // The end of Input::pipe: the program reads the end of its input.
  void close_input() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }

  // Up to `count` bytes of Output::pipe, fewer when it ends first (or the deadline
  // passes: a failure).
  std::string read_output(std::size_t count) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + launch_.deadline;
    char block[4096];
    while (output_ >= 0 && got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      pollfd readable{output_, POLLIN, 0};
      const int ready = left > 0 ? poll(&readable, 1, static_cast<int>(left)) : 0;
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        ADD_FAILURE() << "no output from " << launch_.program << " for " << launch_.deadline.count()
                      << " ms";
        break;
      }
      const ssize_t n = read(output_, block, std::min(sizeof block, count - got.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got.append(block, static_cast<std::size_t>(n));
    }
    return got;
  }
  // The reader of Output::pipe goes away: the program's next write meets EPIPE.
  void close_output() {
    if (output_ >= 0) close(output_);
    output_ = -1;
  }

  bool signal(int number) const { return pid_ > 0 && !ended_ && kill(pid_, number) == 0; }

  // The last input, then the end of the input (and of an output pipe's reader), then
  // the program's end.
  ProgramEnd finish(std::string_view last_input = {}) {
    if (!last_input.empty()) type(last_input);
    close_input();
    close_output();
    ProgramEnd end;
    if (helper_ <= 0 || ended_) return end;
    int status = 0;
    rusage usage{};
    end.killed_at_deadline = !program_run_detail::wait_for_end(
        helper_, std::chrono::steady_clock::now() + launch_.deadline, status, usage);
    ended_ = true;
    if (end.killed_at_deadline) {
      ADD_FAILURE() << launch_.program << " still ran after " << launch_.deadline.count()
                    << " ms and was killed";
    }
    // The go-between has ended: its last report, if the program's end came to it.
    RunReport ended;
    if (!start_failed_ && read_report(ended) && ended.kind == RunReport::Ended) {
      end.status = shell_status(ended.value);
      end.peak_rss_kib = ended.peak_rss_kib;
    } else {
      end.status = start_failed_ ? -1 : shell_status(status);
    }
    if (launch_.out.kind == Output::Kind::Collected) end.out = scratch_.read("out");
    if (launch_.err.kind == Output::Kind::Collected) end.err = scratch_.read("err");
    return end;
  }

 private:
  void start(const std::vector<std::string>& args) {
    namespace detail = program_run_detail;
    const std::filesystem::path home = scratch_ / "home";
    std::filesystem::create_directory(home);
    // program_run_helper 3 PROGRAM ARGV0 ARG...
    args_ = {helper_path, "3", launch_.program, launch_.program};
    args_.insert(args_.end(), args.begin(), args.end());
    environment_ = run_environment(launch_.env, scratch_.path());
    std::vector<char*> argv;
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment_) envp.push_back(e.data());
    envp.push_back(nullptr);

    detail::ChildPlan plan;
    plan.helper = helper_path;
    plan.argv = argv.data();
    plan.envp = envp.data();
    std::vector<int> child_ends;  // closed here once the child has them
    const auto pipe_end = [&](bool child_reads) {
      int ends[2] = {-1, -1};
      if (pipe2(ends, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe: " << std::strerror(errno);
      child_ends.push_back(ends[child_reads ? 0 : 1]);
      return std::pair{ends[child_reads ? 0 : 1], ends[child_reads ? 1 : 0]};
    };

    const std::string in_path = (scratch_ / "in").string();
    ChildPlan::Stream& in = plan.streams[0];
    switch (launch_.in.kind) {
      case Input::Kind::Null:
        in = {-1, "/dev/null", O_RDONLY};
        break;
      case Input::Kind::Bytes:
        scratch_.write("in", launch_.in.text);
        in = {-1, in_path.c_str(), O_RDONLY};
        break;
      case Input::Kind::File:
        in = {-1, launch_.in.text.c_str(), O_RDONLY};
        break;
      case Input::Kind::Closed:
        in.closed = true;
        break;
      case Input::Kind::Pipe:
        std::tie(in.fd, input_) = pipe_end(true);
        break;
      case Input::Kind::Descriptor:
        in.fd = launch_.in.fd;
        break;
    }
    const std::string out_path = (scratch_ / "out").string();
    const std::string err_path = (scratch_ / "err").string();
    for (const bool error : {false, true}) {
      const Output& output = error ? launch_.err : launch_.out;
      ChildPlan::Stream& stream = plan.streams[error ? 2 : 1];
      switch (output.kind) {
        case Output::Kind::Collected:
          stream = {-1, (error ? err_path : out_path).c_str(), O_WRONLY | O_CREAT | O_TRUNC};
          break;
        case Output::Kind::Closed:
          stream.closed = true;
          break;
        case Output::Kind::Path:
          stream = {-1, output.name.c_str(), O_WRONLY};
          break;
        case Output::Kind::ReaderGone: {
          const auto [child, reader] = pipe_end(false);
          close(reader);  // nobody will ever read: the first write meets EPIPE
          stream.fd = child;
          break;
        }
        case Output::Kind::Pipe:
          if (error) {
            ADD_FAILURE() << "standard error cannot be Output::pipe";
            stream.closed = true;
          } else {
            std::tie(stream.fd, output_) = pipe_end(false);
          }
          break;
      }
    }

    for (const auto& [resource, value] : {std::pair{RLIMIT_AS, launch_.limits.address_space},
                                          std::pair{RLIMIT_FSIZE, launch_.limits.file_size},
                                          std::pair{RLIMIT_CPU, launch_.limits.cpu_seconds},
                                          std::pair{RLIMIT_CORE, launch_.limits.core_size}}) {
      if (value) plan.limits.emplace_back(resource, *value);
    }
    plan.ignored_signals = launch_.ignored_signals;
    const std::string folder = launch_.working_directory.string();
    if (!folder.empty()) plan.folder = folder.c_str();
    if (launch_.as_other_user && geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      plan.other_user = true;
      plan.uid = nobody != nullptr ? nobody->pw_uid : 65534;
      plan.gid = nobody != nullptr ? nobody->pw_gid : 65534;
      // Its home is its own; the run's folder it may only pass through.
      if (chown(home.c_str(), plan.uid, plan.gid) != 0 ||
          chmod(scratch_.path().c_str(), 0711) != 0) {
        ADD_FAILURE() << "a home for nobody: " << std::strerror(errno);
      }
    }

    int report[2] = {-1, -1};
    int helper_report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0 || pipe2(helper_report, O_CLOEXEC) != 0)
      ADD_FAILURE() << "pipe: " << std::strerror(errno);
    plan.report = report[1];
    plan.helper_report = helper_report[1];
    helper_ = fork();
    if (helper_ == 0) detail::become_program(plan);
    if (helper_ < 0) ADD_FAILURE() << "fork: " << std::strerror(errno);
    close(report[1]);
    close(helper_report[1]);
    report_ = helper_report[0];
    for (const int fd : child_ends) close(fd);
    detail::ChildFailure failure;
    ssize_t n = 0;
    while ((n = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof failure)) {
      start_failed_ = true;
      ADD_FAILURE() << "cannot start " << launch_.program << ": " << detail::step_name(failure.step)
                    << ": " << std::strerror(failure.error);
      return;
    }
    // The go-between's first report: the program runs, or its execve failed.
    RunReport started;
    if (!read_report(started)) {
      start_failed_ = true;
      ADD_FAILURE() << "cannot start " << launch_.program << ": " << helper_path << " said nothing";
    } else if (started.kind == RunReport::Failed) {
      start_failed_ = true;
      ADD_FAILURE() << "cannot start " << launch_.program
                    << ": execve: " << std::strerror(started.value);
    } else {
      pid_ = started.pid;
    }
  }

  // One whole report of the go-between; false at the end of its reports.
  bool read_report(RunReport& report) const {
    ssize_t n = 0;
    while ((n = read(report_, &report, sizeof report)) < 0 && errno == EINTR) {
    }
    return n == static_cast<ssize_t>(sizeof report);
  }

  using ChildPlan = program_run_detail::ChildPlan;

  Launch launch_;
  ScratchDir scratch_{"varn-run"};
  std::vector<std::string> args_;
  std::vector<std::string> environment_;
  pid_t helper_ = -1;  // the go-between: the test's child, leader of the run's session
  pid_t pid_ = -1;     // the program: the go-between's child
  int report_ = -1;    // the go-between's reports
  int input_ = -1;     // the test's end of Input::pipe
  int output_ = -1;    // the test's end of Output::pipe
  bool start_failed_ = false;
  bool ended_ = false;
};

// The program run to its end.
inline ProgramEnd run_program(const std::vector<std::string>& args, Launch launch = {}) {
  RunningProgram program(args, std::move(launch));
  return program.finish();
}

// The command line that runs the program in a terminal of the test's own (tmux): the
// same environment (its folder given), the limits through prlimit, the ignored
// signals through the shell's trap, TERM as the terminal sets it (unless the run sets
// or removes it). The streams, the deadline and the user are the terminal's.
inline std::vector<std::string> terminal_command(const std::vector<std::string>& args,
                                                 const Launch& launch,
                                                 const std::filesystem::path& folder) {
  std::string script;
  for (const int s : launch.ignored_signals) {
    const char* name = sigabbrev_np(s);
    script += std::string(script.empty() ? "trap '' " : " ") + (name != nullptr ? name : "");
  }
  if (!script.empty()) script += "; ";
  const bool term_removed = std::any_of(launch.env.begin(), launch.env.end(), [](const auto& c) {
    return c.first == "TERM" && !c.second;
  });
  script += term_removed ? "exec env -i \"$@\"" : "exec env -i TERM=\"$TERM\" \"$@\"";
  std::vector<std::string> words = {"/bin/sh", "-c", script, "sh"};
  for (std::string& entry : run_environment(launch.env, folder)) words.push_back(std::move(entry));
  std::vector<std::string> limits;
  for (const auto& [option, value] : {std::pair{"--as=", launch.limits.address_space},
                                      std::pair{"--fsize=", launch.limits.file_size},
                                      std::pair{"--cpu=", launch.limits.cpu_seconds},
                                      std::pair{"--core=", launch.limits.core_size}}) {
    if (value) limits.push_back(option + std::to_string(*value));
  }
  if (!limits.empty()) {
    words.emplace_back("prlimit");
    words.insert(words.end(), limits.begin(), limits.end());
  }
  words.push_back(launch.program);
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

}  // namespace varn
