#include "app/standard_output.hpp"

#include <unistd.h>

#include <cstring>
#include <string>

#include "console/program_name.hpp"
#include "console/screen/write_all.hpp"

namespace varn {

int write_answer(int out_fd, int err_fd, std::string_view out, std::string_view err, int status) {
  const int out_error = write_all(out_fd, out);
  (void)write_all(err_fd, err);  // nowhere left to report a failing standard error
  if (out_error == 0) return status;
  const std::string line =
      std::string(program_name) + ": standard output: " + std::strerror(out_error) + "\n";
  (void)write_all(err_fd, line);
  return 1;
}

int write_answer(std::string_view out, std::string_view err, int status) {
  return write_answer(STDOUT_FILENO, STDERR_FILENO, out, err, status);
}

}  // namespace varn
