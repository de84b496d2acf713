// Fuzz target: the whole program's logic (dialogue, chart, report, run frame) with the
// fuzz bytes as its redirected standard input, run three times:
// 1. standard output redirected too, into memory: every byte is printable ASCII or a
//    CR LF line end, every line is one the program writes (title, prompts, messages,
//    chart lines, the failure report), and the output ends as a run ends: after the
//    transmit entry (normal end), after the chart's key prompt (input ended at the
//    key wait), with the failure report, or with "*Break*";
// 2. standard output the screen, kept only as the screen model: nothing reaches the
//    output, every cell holds a character, and the cursor is on the screen;
// 3. standard output a terminal that shows the screen (xterm, UTF-8), its bytes into
//    memory: valid UTF-8, and nothing into the output.
// The printer is a device in memory that takes every byte: what it receives is whole
// reports of the program's lines, none longer than 80, each report ending with its
// seven empty lines. Every run returns 0, and no exception leaves it.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/dialogue/run_frame.hpp"
#include "console/console.hpp"
#include "console/printer/printer_channel.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/support/dialogue_texts.hpp"
#include "tests/support/memory_printer.hpp"

namespace varn {
namespace {

using fuzz::require;

// ---- Memory in place of the process's files ---------------------------------------

// A file in memory (memfd): a real descriptor, so the console reads and writes it as
// it would standard input and output.
class MemoryFile {
 public:
  explicit MemoryFile(std::string_view contents = {})
      : fd_(memfd_create("varn-fuzz", MFD_CLOEXEC)) {
    std::string_view rest = contents;
    while (fd_ >= 0 && !rest.empty()) {
      const ssize_t n = ::write(fd_, rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (fd_ >= 0) ::lseek(fd_, 0, SEEK_SET);
  }
  ~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] std::string contents() const {
    std::string out;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
    return out;
  }

 private:
  int fd_;
};

// ---- The program's lines ---------------------------------------------------------

bool eat(std::string_view& s, std::string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t eat_digits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && is_digit(s[n])) ++n;
  s.remove_prefix(n);
  return n;
}

// A number as the number format writes it, with its blank behind: the sign
// character, digits with or without a point, an exponent D+nn or D-nnn.
bool eat_number(std::string_view& s) {
  if (!eat(s, " ") && !eat(s, "-")) return false;
  std::size_t digits = eat_digits(s);
  if (eat(s, ".")) {
    const std::size_t decimals = eat_digits(s);
    if (decimals == 0) return false;
    digits += decimals;
  }
  if (digits == 0 || digits > 16) return false;
  if (eat(s, "D")) {
    if (!eat(s, "+") && !eat(s, "-")) return false;
    const std::size_t exponent = eat_digits(s);
    if (exponent < 2 || exponent > 3) return false;
  }
  return eat(s, " ");
}

bool is_hex_digits(std::string_view s) {
  for (const char c : s) {
    if (!is_digit(c) && (c < 'A' || c > 'F')) return false;
  }
  return true;
}

using dialogue_text::transmit_prompt;
const std::vector<std::string_view> prompts = {
    transmit_prompt,
    dialogue_text::receive_prompt,
    dialogue_text::if_prompt,
    dialogue_text::step_prompt,
};
const std::vector<std::string_view> key_prompts = {
    dialogue_text::high_band_key_prompt,
    dialogue_text::low_band_key_prompt,
};
const std::vector<std::string_view> fixed_lines = {
    "",         dialogue_text::title_row, "                      ", "    ", "Redo from start",
    "Overflow", "Type mismatch",
};

bool is_one_of(std::string_view line, const std::vector<std::string_view>& texts) {
  for (const std::string_view t : texts) {
    if (line == t) return true;
  }
  return false;
}

bool is_link_line(std::string_view line) {
  return (eat(line, "    OPEN N ") || eat(line, "    OPEN A ")) && line.size() == 2 &&
         is_digit(line[0]) && line[1] == ' ';
}

// The chart's header: its items, which the line-fit rule may spread over two lines.
bool is_header_line(std::string_view line) {
  if (line.empty()) return false;
  while (!line.empty()) {
    if (!eat(line, "TRANSMIT ") && !eat(line, "MHZ            RECIEVE ") &&
        !eat(line, "MHZ              RECIEVE ") && !eat(line, "MHZ") && !eat_number(line)) {
      return false;
    }
  }
  return true;
}

// The failures a run of the dialogue can end with: the input's end during an entry,
// and an arithmetic overflow. The printer here never fails, and no console argument
// of the dialogue is out of range.
bool is_failure_report(std::string_view line) {
  if (!eat(line, "Input past end of file") && !eat(line, "Overflow")) return false;
  if (!eat(line, " in module VARNN    at address ")) return false;
  return line.size() == 9 && line[4] == ':' && is_hex_digits(line.substr(0, 4)) &&
         is_hex_digits(line.substr(5));
}

bool is_prompt_line(std::string_view line) { return is_one_of(line, prompts); }

std::vector<std::string_view> split_lines(std::string_view bytes, std::string_view& tail) {
  std::vector<std::string_view> lines;
  for (std::size_t end = bytes.find("\r\n"); end != std::string_view::npos;
       end = bytes.find("\r\n")) {
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  tail = bytes;
  return lines;
}

bool printable_with_crlf(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
    } else if (c < 32 || c > 126) {
      return false;
    }
  }
  return true;
}

void check_redirected_output(std::string_view out, std::string_view input) {
  require(printable_with_crlf(out), "output: printable characters and CR LF only", input);
  std::string_view tail;
  const std::vector<std::string_view> lines = split_lines(out, tail);
  for (const std::string_view line : lines) {
    require(is_one_of(line, fixed_lines) || is_prompt_line(line) || is_one_of(line, key_prompts) ||
                is_link_line(line) || is_header_line(line) || is_failure_report(line),
            "output: only the program's own lines", input);
  }
  if (!tail.empty()) {
    // A break: "*Break*" at the cursor, right behind the prompt of the entry.
    require(tail.size() > 7 && tail.substr(tail.size() - 7) == "*Break*" &&
                is_prompt_line(tail.substr(0, tail.size() - 7)),
            "output: an unfinished line only from a break", input);
    return;
  }
  require(!lines.empty(), "output: the title at least", input);
  const std::string_view last = lines.back();
  require(last == transmit_prompt || is_one_of(last, key_prompts) || is_failure_report(last),
          "output: ends after the transmit entry, the key prompt or a failure report", input);
}

void check_printer(std::string_view printed, std::string_view input) {
  if (printed.empty()) return;
  require(printable_with_crlf(printed), "printer: printable characters and CR LF only", input);
  std::string_view tail;
  const std::vector<std::string_view> lines = split_lines(printed, tail);
  require(tail.empty(), "printer: the last line ended", input);
  std::size_t empty_run = 0;
  for (std::string_view line : lines) {
    require(line.size() <= PrinterChannel::line_width, "printer: lines of at most 80", input);
    empty_run = line.empty() ? empty_run + 1 : 0;
    if (line.empty() || is_link_line(line)) continue;
    std::string_view rest = line;
    const bool header =
        (eat(rest, "TRANSMIT ") || eat(rest, "  TRANSMIT ") || eat(rest, "  RECIEVE ")) &&
        eat_number(rest) && rest == "MHZ";
    require(header, "printer: only the report's lines", input);
  }
  require(empty_run >= 7, "printer: a report ends with seven empty lines", input);
}

void check_screen(const ScreenModel& screen, std::string_view input) {
  for (int row = 1; row <= ScreenModel::rows; ++row) {
    for (const char c : screen.row_text(row)) {
      require(static_cast<unsigned char>(c) >= 32, "screen: no control character in a cell", input);
    }
  }
  require(screen.cursor_row() >= 1 && screen.cursor_row() <= ScreenModel::rows &&
              screen.cursor_column() >= 1 && screen.cursor_column() <= ScreenModel::columns + 1,
          "screen: the cursor on the screen", input);
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t length = 1;
    if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
    } else if (c >= 0xE0) {
      length = c <= 0xEF ? 3 : 0;
    } else if (c >= 0xC2) {
      length = 2;
    } else if (c >= 0x80) {
      length = 0;
    }
    if (length == 0 || i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// ---- One run -----------------------------------------------------------------------

enum class Screen { Redirected, ModelOnly, Terminal };

void run(std::string_view input, Screen screen_kind) {
  const MemoryFile in(input);
  const MemoryFile out;
  const MemoryFile terminal;
  require(in.fd() >= 0 && out.fd() >= 0 && terminal.fd() >= 0, "memory files", input);

  ConsoleStreams streams;
  streams.input_fd = in.fd();
  streams.input_is_keyboard = false;
  streams.output_fd = out.fd();
  streams.output_is_screen = screen_kind != Screen::Redirected;
  streams.screen_fd = screen_kind == Screen::Terminal ? terminal.fd() : -1;
  streams.term = "xterm";
  streams.utf8 = true;

  MemoryPrinterLog printed;
  int status = -1;
  {
    Console console(streams);
    PrinterChannel printer(std::make_unique<MemoryPrinter>(printed));
    try {
      status = run_to_end(console, printer);
    } catch (const std::exception& e) {
      require(false, e.what(), input);
    }
    if (screen_kind != Screen::Redirected) check_screen(console.screen(), input);
  }
  require(status == 0, "the exit status is 0", input);
  check_printer(printed.received, input);
  const std::string output = out.contents();
  if (screen_kind == Screen::Redirected) {
    check_redirected_output(output, input);
  } else {
    require(output.empty(), "with the screen as output, nothing into the output", input);
  }
  if (screen_kind == Screen::Terminal) {
    require(valid_utf8(terminal.contents()), "terminal: valid UTF-8", input);
  }
}

}  // namespace
}  // namespace varn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varn;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  run(input, Screen::Redirected);
  run(input, Screen::ModelOnly);
  run(input, Screen::Terminal);
  return 0;
}
