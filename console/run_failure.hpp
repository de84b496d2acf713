#pragma once
// The one exception that ends a run. It is raised where a failure is detected and
// caught only by the program entry, which reports it and ends the run.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace varn {

// The place in the program that made a call, taken as a default argument at the
// call, so that a failure can name the calculator line behind it.
class CallSite {
 public:
  // In a default argument, the builtins name the line of the caller.
  static constexpr CallSite current(const char* file = __builtin_FILE(),
                                    std::uint_least32_t line = __builtin_LINE()) noexcept {
    CallSite site;
    site.file_ = file;
    site.line_ = line;
    return site;
  }

  [[nodiscard]] constexpr const char* file_name() const noexcept { return file_; }
  [[nodiscard]] constexpr std::uint_least32_t line() const noexcept { return line_; }

 private:
  const char* file_ = "";
  std::uint_least32_t line_ = 0;
};

class RunFailure : public std::exception {
 public:
  enum class Kind { Error, Break, Quiet };

  RunFailure(Kind kind, std::string message, CallSite where)
      : kind_(kind), message_(std::move(message)), where_(where) {}

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  // One of the fixed message texts ("Overflow", "Device unavailable", ...); empty
  // for Break and Quiet.
  [[nodiscard]] const std::string& message() const noexcept { return message_; }
  // The calculator's call that led to the failure; the run frame turns it into the
  // two 16-bit numbers of the report.
  [[nodiscard]] const CallSite& where() const noexcept { return where_; }
  [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }
  // What the screen report cannot say (which device, the system's reason), as one
  // line for standard error once the terminal is back in order; empty when none.
  [[nodiscard]] const std::string& detail() const noexcept { return detail_; }
  RunFailure& with_detail(std::string detail) {
    detail_ = std::move(detail);
    return *this;
  }

 private:
  Kind kind_;
  std::string message_;
  CallSite where_;
  std::string detail_;
};

// The fixed texts a run can fail with, each written once here; tests spell them out.
namespace failure_text {
// A bad entry: handled where it happens, by asking again after this line.
inline constexpr std::string_view redo_from_start = "Redo from start";
// Arithmetic: a value beyond the double range; a division by zero, which no entry
// the dialogue accepts can cause.
inline constexpr std::string_view overflow = "Overflow";
inline constexpr std::string_view division_by_zero = "Division by zero";
// An entry whose type character does not fit the number.
inline constexpr std::string_view type_mismatch = "Type mismatch";
// A console argument out of range.
inline constexpr std::string_view illegal_function_call = "Illegal function call";
// Redirected input that ends while the dialogue still asks.
inline constexpr std::string_view input_past_end_of_file = "Input past end of file";
// The printer.
inline constexpr std::string_view device_unavailable = "Device unavailable";
inline constexpr std::string_view device_timeout = "Device timeout";
inline constexpr std::string_view out_of_paper = "Out of paper";
inline constexpr std::string_view device_fault = "Device fault";
inline constexpr std::string_view permission_denied = "Permission denied";
inline constexpr std::string_view device_io_error = "Device I/O error";
// Start-up, when the memory for the run cannot be reserved.
inline constexpr std::string_view out_of_memory = "Out of memory";
}  // namespace failure_text

[[noreturn]] inline void raise_error(std::string_view message, CallSite where) {
  throw RunFailure(RunFailure::Kind::Error, std::string(message), where);
}

}  // namespace varn
