#pragma once
// The built program run once with arguments, as a script runs it: standard input
// empty, standard output and standard error collected, the exit status kept. The
// standard output can instead be a given path (/dev/full), closed, or a pipe whose
// reader has gone, with SIGPIPE ignored or left to its default.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_output.hpp"

namespace varn {

struct VarnRun {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + the signal that ended it
};

enum class StandardOutput { Collected, Closed, PathGiven, ReaderGone, ReaderGoneSignalIgnored };

inline VarnRun run_varn(const std::vector<std::string>& args,
                        StandardOutput output = StandardOutput::Collected,
                        const std::string& out_path = "") {
  char dir_template[] = "/tmp/varn-process-XXXXXX";
  if (mkdtemp(dir_template) == nullptr) return {};
  const std::filesystem::path dir = dir_template;
  int gone[2] = {-1, -1};
  const bool reader_gone =
      output == StandardOutput::ReaderGone || output == StandardOutput::ReaderGoneSignalIgnored;
  if (reader_gone) {
    if (pipe(gone) != 0) return {};
    close(gone[0]);  // nobody will ever read: the first write meets EPIPE
  }
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, STDERR_FILENO);
    switch (output) {
      case StandardOutput::Collected:
        dup2(open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        break;
      case StandardOutput::Closed:
        close(STDOUT_FILENO);
        break;
      case StandardOutput::PathGiven:
        dup2(open(out_path.c_str(), O_WRONLY), STDOUT_FILENO);
        break;
      case StandardOutput::ReaderGone:
        signal(SIGPIPE, SIG_DFL);
        dup2(gone[1], STDOUT_FILENO);
        break;
      case StandardOutput::ReaderGoneSignalIgnored:
        signal(SIGPIPE, SIG_IGN);  // kept across exec
        dup2(gone[1], STDOUT_FILENO);
        break;
    }
    std::vector<char*> argv;
    static char name[] = VARN_BINARY;
    argv.push_back(name);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(VARN_BINARY, argv.data());
    _exit(127);
  }
  if (reader_gone) close(gone[1]);
  int status = 0;
  waitpid(child, &status, 0);
  VarnRun run;
  run.out = read_text_file(dir / "out");
  run.err = read_text_file(dir / "err");
  run.status = shell_status(status);
  std::filesystem::remove_all(dir);
  return run;
}

}  // namespace varn
