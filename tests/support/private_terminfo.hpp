#pragma once
// A terminfo database of the test's own, compiled by tic from source text: for
// entries that no installed database holds, such as a faulty one. Point TERMINFO
// at directory() and TERM at an entry's name.

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.hpp"

namespace varn {

// A terminal whose cursor, scroll-region and cursor-shape templates write their
// first parameter as a text (%s): the terminfo library fetches a pointer there,
// and a number passed in its place crashes it. Everything else is xterm's.
inline const std::string text_template_terminal = "varn-text-templates";
inline const std::string text_template_source =
    text_template_terminal +
    "|an xterm whose cursor, scroll-region and cursor-shape templates take a text,\n"
    "\tcup=\\E[%p1%s;%p2%dH, csr=\\E[%p1%s;%p2%dr, Ss=\\E[%p1%s q, Se=\\E[2 q,\n"
    "\tuse=xterm-256color,\n";

class PrivateTerminfo {
 public:
  explicit PrivateTerminfo(const std::string& source)
      : scratch_("varn-terminfo"), dir_(scratch_.path()) {
    if (dir_.empty()) return;
    const std::string source_file = (dir_ / "entries.src").string();
    std::ofstream(source_file) << source;
    const std::string database = (dir_ / "db").string();
    const pid_t child = fork();
    if (child == 0) {
      execlp("tic", "tic", "-x", "-o", database.c_str(), source_file.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    ok_ = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
          WEXITSTATUS(status) == 0;
  }
  PrivateTerminfo(const PrivateTerminfo&) = delete;
  PrivateTerminfo& operator=(const PrivateTerminfo&) = delete;

  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] std::string directory() const { return (dir_ / "db").string(); }

 private:
  ScratchDir scratch_;
  std::filesystem::path dir_;
  bool ok_ = false;
};

}  // namespace varn
