#include "app/standard_output.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "console/program_name.hpp"
#include "console/run_failure.hpp"
#include "console/screen/write_all.hpp"

namespace varn {

namespace {

struct Utf8Character {
  std::size_t size = 0;  // 0: not a UTF-8 sequence of 2 to 4 bytes
  char32_t code = 0;
};

// The UTF-8 sequence at the start of `text` (no overlong form, no surrogate).
Utf8Character utf8_character(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  Utf8Character character;
  if (lead >= 0xC2 && lead <= 0xDF) {
    character = {2, lead & 0x1FU};
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    character = {3, lead & 0x0FU};
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    character = {4, lead & 0x07U};
  } else {
    return {};
  }
  if (text.size() < character.size) return {};
  for (std::size_t i = 1; i < character.size; ++i) {
    if ((byte(i) & 0xC0U) != 0x80) return {};
    character.code = (character.code << 6U) | (byte(i) & 0x3FU);
  }
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const char32_t code = character.code;
  if (code < smallest[character.size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return {};
  return character;
}

bool is_control(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

bool is_shown_as_it_is(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x20 && byte < 0x7F) || c == '\n';
}

std::string failure_line(int error) {
  return std::string(program_name) + ": standard output: " + std::strerror(error) + "\n";
}

// A regular file, and not the one standard error writes into (2>&1), nor one it cannot
// be told apart from.
bool is_own_file(int out_fd, int err_fd) {
  struct stat out {};
  if (fstat(out_fd, &out) != 0 || !S_ISREG(out.st_mode)) return false;
  struct stat err {};
  if (fstat(err_fd, &err) != 0) return false;
  return out.st_dev != err.st_dev || out.st_ino != err.st_ino;
}

}  // namespace

std::string shown_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // A run of printable ASCII and line ends, nearly every message whole, goes in at once.
    std::size_t end = i;
    while (end < text.size() && is_shown_as_it_is(text[end])) ++end;
    out.append(text, i, end - i);
    i = end;
    if (i == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[i]);
    const Utf8Character character =
        byte < 0x80 ? Utf8Character{1, byte} : utf8_character(text.substr(i));
    if (character.size == 0) {
      // Not UTF-8: the C1 range on its own is a control on an 8-bit terminal; any
      // other byte is left as it is.
      out += is_control(byte) ? '?' : text[i];
      ++i;
    } else {
      if (is_control(character.code) && character.code != '\n') {
        out += '?';
      } else {
        out.append(text.substr(i, character.size));
      }
      i += character.size;
    }
  }
  return out;
}

int write_answer(int out_fd, int err_fd, std::string_view out, std::string_view err, int status) {
  const int out_error =
      isatty(out_fd) == 1 ? write_all(out_fd, shown_controls(out)) : write_all(out_fd, out);
  (void)write_all(err_fd, shown_controls(err));  // nowhere left to report a failing standard error
  if (out_error == 0) return status;
  (void)write_all(err_fd, failure_line(out_error));
  return 1;
}

int write_answer(std::string_view out, std::string_view err, int status) {
  return write_answer(STDOUT_FILENO, STDERR_FILENO, out, err, status);
}

DescriptorStreams::DescriptorStreams(int out_fd, int err_fd)
    : out_fd_(out_fd),
      err_fd_(err_fd),
      out_is_terminal_(isatty(out_fd) == 1),
      out_is_own_file_(is_own_file(out_fd, err_fd)) {}

void DescriptorStreams::out(std::string_view text) {
  const int error =
      out_is_terminal_ ? write_all(out_fd_, shown_controls(text)) : write_all(out_fd_, text);
  if (error == 0) return;
  throw std::move(RunFailure(RunFailure::Kind::Quiet, {}, CallSite::current())
                      .with_detail(std::string("standard output: ") + std::strerror(error)));
}

void DescriptorStreams::err(std::string_view text) {
  // Nearly every message is printable ASCII and line ends: written as it is, not copied.
  // (The check a lambda: a function's pointer would be called for each character.)
  if (std::all_of(text.begin(), text.end(), [](char c) { return is_shown_as_it_is(c); })) {
    (void)write_all(err_fd_, text);
    return;
  }
  (void)write_all(err_fd_, shown_controls(text));
}

}  // namespace varn
