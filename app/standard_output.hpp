#pragma once
// The answers of the command line written out, where a failed write is an error: a
// full disk, a closed standard output or a reader gone away (with SIGPIPE ignored;
// by default the signal ends the program quietly, as a pipeline expects).

#include <string_view>

namespace varn {

// Writes `out` to standard output and `err` to standard error. When standard output
// fails, says so on standard error ("varn: standard output: No space left on device")
// and returns 1; otherwise returns `status`.
[[nodiscard]] int write_answer(std::string_view out, std::string_view err, int status);

// The same on any two descriptors, for tests.
[[nodiscard]] int write_answer(int out_fd, int err_fd, std::string_view out, std::string_view err,
                               int status);

}  // namespace varn
