#include "console/console.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <thread>

#include "console/keyboard/entry_editor.hpp"
#include "console/number/number_format.hpp"
#include "console/number/number_syntax.hpp"
#include "console/program_name.hpp"
#include "console/run_failure.hpp"
#include "console/screen/terminal_caps.hpp"
#include "console/screen/write_all.hpp"

namespace varn {

namespace {

std::optional<winsize> terminal_size(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return std::nullopt;
  return size;
}

// /dev/null, read-only, onto each closed standard descriptor: a write to it fails
// (EBADF) as a closed one would, a read finds the end.
void keep_standard_descriptors_taken() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// A terminal type as standard error shows it: control characters as "?".
std::string shown_type(std::string_view term) {
  std::string shown(term);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

std::string no_cursor_message(std::string_view term) {
  return std::string(program_name) +
         ": needs a terminal that can place the cursor, TERM=" + shown_type(term) + " cannot";
}

// The terminal the keys come from, for writing the screen to: the controlling
// terminal, or else the one standard input names.
int open_keyboard_terminal() {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) return fd;
  const char* name = ttyname(STDIN_FILENO);
  return name != nullptr ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
}

}  // namespace

// ---- Set-up and the way out -----------------------------------------------------

Console::Console(ConsoleStreams streams)
    : streams_(std::move(streams)), resizes_seen_(TerminalSession::resize_count()) {
  if (streams_.screen_fd >= 0) {
    terminal_.emplace(streams_.caps ? *streams_.caps : TerminalCaps::load(streams_.term),
                      streams_.screen_columns, streams_.screen_rows, streams_.utf8);
  }
  if (streams_.input_is_keyboard) {
    keyboard_.emplace(streams_.input_fd, KeyDecoder::for_terminal(streams_.term.c_str()));
  } else {
    keyboard_.emplace(streams_.input_fd, std::nullopt);
  }
}

std::unique_ptr<Console> Console::open_standard() {
  keep_standard_descriptors_taken();
  ConsoleStreams streams;
  streams.input_fd = STDIN_FILENO;
  streams.output_fd = STDOUT_FILENO;
  streams.input_is_keyboard = isatty(STDIN_FILENO) == 1;
  streams.output_is_screen = isatty(STDOUT_FILENO) == 1;
  int owned_fd = -1;
  if (streams.output_is_screen) {
    streams.screen_fd = STDOUT_FILENO;
  } else if (streams.input_is_keyboard) {
    owned_fd = open_keyboard_terminal();
    streams.screen_fd = owned_fd;
  }
  const char* term = std::getenv("TERM");
  streams.term = term != nullptr ? term : "";
  streams.utf8 = environment_locale_is_utf8();
  if (streams.screen_fd >= 0) {
    // A terminal that does not tell its size is taken to be the right one.
    if (const auto size = terminal_size(streams.screen_fd)) {
      streams.screen_columns = size->ws_col;
      streams.screen_rows = size->ws_row;
      if (streams.screen_columns < least_columns || streams.screen_rows < least_rows) {
        if (owned_fd >= 0) close(owned_fd);
        throw TerminalTooSmall(too_small_message(streams.screen_columns, streams.screen_rows));
      }
    }
    streams.caps = TerminalCaps::load(streams.term);
    // Whether the screen is standard output or the keyboard's terminal beside a
    // transcript, it is drawn on: a terminal that cannot place its cursor is refused.
    if (!streams.caps->addresses_cursor) {
      if (owned_fd >= 0) close(owned_fd);
      throw TerminalRefused(no_cursor_message(streams.term));
    }
  }
  auto console = std::make_unique<Console>(streams);
  console->owned_fd_ = owned_fd;
  console->start_session(streams.input_is_keyboard ? STDIN_FILENO : -1);
  return console;
}

void Console::start_session(int keyboard_fd) {
  const bool keypad = keyboard_fd >= 0 && terminal_.has_value();
  session_ = std::make_unique<TerminalSession>(
      keyboard_fd, streams_.screen_fd, terminal_ ? terminal_->start_bytes(keypad) : std::string(),
      terminal_ ? terminal_->restore_bytes(keypad) : std::string());
  resizes_seen_ = TerminalSession::resize_count();
  if (terminal_) keyboard_->set_wake_fd(TerminalSession::resize_fd());
}

Console::~Console() {
  try {
    restore();
  } catch (const std::bad_alloc&) {
    // No memory for the last bytes: the terminal's own restore below still runs.
    if (session_) session_->restore();
  }
  if (owned_fd_ >= 0) close(owned_fd_);
}

void Console::restore() {
  send();
  keyboard_->put_back_unread();
  if (session_) session_->restore();
}

void Console::flush(CallSite where) {
  const bool lost_before = output_lost();
  send();
  if (!lost_before) raise_if_output_lost(where);
}

// ---- Screen output ---------------------------------------------------------------

void Console::clear_screen() { screen_.clear(); }

void Console::locate(int row, int column, CallSite where) {
  if (!screen_.locate(row, column)) raise_error(failure_text::illegal_function_call, where);
}

void Console::print_text(std::string_view text, bool end_line) {
  put_item(text);
  if (end_line) put_line_end();
}

void Console::print_number(double value, bool end_line) {
  put_item(format_number(value) + " ");
  if (end_line) put_line_end();
}

void Console::beep(int frequency, float duration_ticks, CallSite where) {
  // The largest duration a tone can be given: a 16-bit count of ticks.
  constexpr float longest_ticks = 65535.0F;
  if (std::isnan(duration_ticks) || std::signbit(duration_ticks) ||
      std::nearbyint(duration_ticks) > longest_ticks) {
    raise_error(failure_text::illegal_function_call, where);
  }
  // Zero silences a tone still sounding; the bell has none. A 44th of a tick is
  // shorter than any tone.
  if (duration_ticks == 0.0F || static_cast<double>(duration_ticks) <= 1.0 / 44.0) return;
  if (frequency != 0 && (frequency < 37 || frequency > 32767))
    raise_error(failure_text::illegal_function_call, where);
  if (frequency == 0) return;  // a pause in which nothing is heard
  ring_bell();
}

void Console::write_text(std::string_view text) { put_text(text); }

void Console::end_line() { put_line_end(); }

void Console::start_fresh_row() {
  if (terminal_ && screen_.cursor_column() != 1) screen_.end_line();
}

// The screen model gets every text; a redirected standard output gets it too.
void Console::put_item(std::string_view text) {
  screen_.write_item(text);
  if (!streams_.output_is_screen) redirected_.write_item(text);
}

void Console::put_text(std::string_view text) {
  for (char c : text) screen_.write_char(c);
  if (!streams_.output_is_screen) redirected_.write_text(text);
}

void Console::put_line_end() {
  screen_.end_line();
  if (!streams_.output_is_screen) redirected_.end_line();
}

void Console::ring_bell() {
  if (terminal_) screen_bytes_ += terminal_->bell();
}

// ---- Keyboard input ----------------------------------------------------------------

double Console::input_number(std::string_view prompt, CallSite where) {
  // The entry's first wait shows the prompt; the bytes of the Enter key, the line
  // end and a rejection leave in one write with the next prompt.
  for (;;) {
    put_text(prompt);
    put_text("? ");
    const std::string entry = read_entry(where);
    put_line_end();
    const ParsedEntry parsed = parse_entry(entry);
    if (parsed.accepted) return parsed.value;
    put_line_end();
    if (!parsed.message.empty()) {
      put_item(parsed.message);
      put_line_end();
    }
    put_item(failure_text::redo_from_start);
    put_line_end();
  }
}

std::string Console::read_entry(CallSite where) {
  // With both streams redirected nothing of the entry shows anywhere.
  const bool drawn = streams_.input_is_keyboard || streams_.output_is_screen;
  EntryEditor editor(screen_, drawn ? EntryEditor::Drawing::On : EntryEditor::Drawing::Off);
  screen_.set_cursor_visible(drawn);
  // Keys already there (typed ahead, a file) are taken without sending each change.
  bool first_key = true;
  for (;;) {
    // Without a terminal nothing of an entry is shown: one send before it is enough.
    const bool shown_as_typed = terminal_.has_value();
    if (first_key || (shown_as_typed && (keyboard_->would_block() || screen_may_be_too_small())))
      flush_before_wait(where);
    first_key = false;
    const Keyboard::Event event = keyboard_->wait(true);
    if (event.kind == Keyboard::Event::Kind::Woken) {
      TerminalSession::drain_resize_fd();
      continue;
    }
    if (event.kind != Keyboard::Event::Kind::Key) {
      screen_.set_cursor_visible(false);
      screen_.set_cursor_shape(ScreenModel::CursorShape::Normal);
      raise_error(failure_text::input_past_end_of_file, where);
    }
    const EntryEditor::Outcome outcome = editor.handle_key(event.key);
    if (editor.take_bell()) ring_bell();
    const bool going_on = outcome == EntryEditor::Outcome::Continue;
    screen_.set_cursor_shape(going_on && editor.line().insert ? ScreenModel::CursorShape::Bar
                                                              : ScreenModel::CursorShape::Normal);
    if (!going_on) screen_.set_cursor_visible(false);
    if (outcome == EntryEditor::Outcome::Done) return std::string(editor.text());
    if (outcome == EntryEditor::Outcome::Break)
      throw RunFailure(RunFailure::Kind::Break, {}, where);
  }
}

KeyText Console::wait_key(CallSite where) {
  for (;;) {
    flush_before_wait(where);
    const Keyboard::Event event = keyboard_->wait(false);
    switch (event.kind) {
      case Keyboard::Event::Kind::Key:
        if (event.key != ctrl_break_key) return event.key;
        break;
      case Keyboard::Event::Kind::Woken:
        TerminalSession::drain_resize_fd();
        break;
      case Keyboard::Event::Kind::EndOfInput:
        throw RunFailure(RunFailure::Kind::Quiet, {}, where);
      case Keyboard::Event::Kind::NoKey:
        break;
    }
  }
}

KeyText Console::poll_key() {
  for (;;) {
    const Keyboard::Event event = keyboard_->poll();
    if (event.kind != Keyboard::Event::Kind::Key) return {};
    if (event.key != ctrl_break_key) return event.key;
  }
}

PrinterWait Console::wait_for_printer(int printer_fd, std::chrono::milliseconds timeout) {
  flush();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int keyboard_fd = streams_.input_is_keyboard ? streams_.input_fd : -1;
  // At least one look, so that a timeout of 0 checks the keyboard once.
  for (bool first = true;; first = false) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 && !first) return PrinterWait::TimedOut;
    pollfd fds[2] = {{printer_fd, POLLOUT, 0}, {keyboard_fd, POLLIN, 0}};
    const int ready =
        poll(fds, 2, static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 60'000)));
    if (ready < 0 && errno != EINTR) return PrinterWait::Ready;  // the write tells what it was
    if (fds[0].revents != 0) return PrinterWait::Ready;
    if ((fds[1].revents & POLLIN) != 0) {
      for (KeyText key = poll_key(); !key.empty(); key = poll_key()) {
        if (key == ctrl_c_key) return PrinterWait::Break;
      }
    }
    // The terminal hung up: only the printer is left to wait for.
    if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) keyboard_fd = -1;
  }
}

// ---- For the run frame ---------------------------------------------------------------

bool Console::interactive() const {
  return streams_.input_is_keyboard && streams_.output_is_screen;
}

void Console::discard_typeahead() { keyboard_->discard_typeahead(); }

void Console::pause_a_moment() {
  flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// ---- Output ----------------------------------------------------------------------------

void Console::follow_resize() {
  if (!terminal_) return;
  const std::uint64_t resizes = TerminalSession::resize_count();
  if (resizes == resizes_seen_) return;
  resizes_seen_ = resizes;
  if (const auto size = terminal_size(streams_.screen_fd)) {
    terminal_->resize(size->ws_col, size->ws_row);
  } else {
    terminal_->redraw_all();
  }
}

bool Console::screen_may_be_too_small() const {
  return terminal_ && (terminal_->too_small() || TerminalSession::resize_count() != resizes_seen_);
}

void Console::flush_before_wait(CallSite where) {
  for (;;) {
    flush(where);  // the notice while the window is too small, else the screen
    if (!terminal_ || !streams_.input_is_keyboard) return;
    if (!terminal_->too_small() || keyboard_->break_queued()) return;
    const Keyboard::Event event = keyboard_->queue_input();
    if (event.kind == Keyboard::Event::Kind::Woken) TerminalSession::drain_resize_fd();
    if (event.kind == Keyboard::Event::Kind::EndOfInput) return;
  }
}

void Console::send() {
  follow_resize();
  if (terminal_) terminal_->update(screen_, screen_bytes_);
  const bool screen_is_lost_output = streams_.screen_fd == streams_.output_fd && output_lost();
  if (!screen_bytes_.empty() && streams_.screen_fd >= 0 && !screen_is_lost_output) {
    const int error = write_all(streams_.screen_fd, screen_bytes_);
    // A terminal other than standard output that fails is left to the keyboard,
    // which then finds its end.
    if (error != 0 && streams_.screen_fd == streams_.output_fd) output_error_ = error;
  }
  screen_bytes_.clear();
  if (!redirected_.empty()) {
    const std::string bytes = redirected_.take();
    if (!output_lost()) {
      output_error_ = write_all(streams_.output_fd, bytes);
    }
  }
}

void Console::raise_if_output_lost(CallSite where) const {
  if (!output_lost()) return;
  throw RunFailure(
      std::move(RunFailure(RunFailure::Kind::Quiet, {}, where)
                    .with_detail(std::string("standard output: ") + std::strerror(output_error_))));
}

}  // namespace varn
