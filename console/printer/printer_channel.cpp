#include "console/printer/printer_channel.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "console/line_fit.hpp"
#include "console/number/number_format.hpp"
#include "console/printer/printer_choice.hpp"
#include "console/printer/printer_errors.hpp"
#include "console/run_failure.hpp"

namespace varn {

namespace {

constexpr std::string_view line_end = "\r\n";
constexpr char form_feed = '\f';

using Clock = std::chrono::steady_clock;

RunFailure printer_failure(std::string_view message, std::string detail, CallSite where) {
  RunFailure failure(RunFailure::Kind::Error, std::string(message), where);
  failure.with_detail(std::move(detail));
  return failure;
}

}  // namespace

std::chrono::milliseconds printer_timeout_from_environment() {
  const char* value = std::getenv(std::string(printer_timeout_variable).c_str());
  if (value == nullptr) return default_printer_timeout;
  const std::string_view text = value;
  long long count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count <= 0)
    return default_printer_timeout;
  return std::chrono::milliseconds(count);
}

PrinterWait wait_writable(int fd, std::chrono::milliseconds timeout) {
  const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, 60'000);
  pollfd printer{fd, POLLOUT, 0};
  const int ready = ::poll(&printer, 1, static_cast<int>(milliseconds));
  // An interruption or an error: the caller's next write finds out what it was.
  return ready == 0 ? PrinterWait::TimedOut : PrinterWait::Ready;
}

PrinterChannel::PrinterChannel()
    : PrinterChannel(printer_from_environment(), printer_timeout_from_environment()) {}

PrinterChannel::PrinterChannel(std::unique_ptr<PrinterDevice> device,
                               std::chrono::milliseconds timeout)
    : device_(std::move(device)), timeout_(timeout) {}

PrinterChannel::~PrinterChannel() { close_printer(); }

void PrinterChannel::set_waiter(PrinterWaiter waiter) {
  waiter_ = std::move(waiter);
  // Only the keyboard: no descriptor, no time.
  device_->set_break_check(
      [this] { return waiter_(-1, std::chrono::milliseconds(0)) == PrinterWait::Break; });
}

void PrinterChannel::printer_text(std::string_view text, bool end_line, CallSite where) {
  write_item(text, end_line, where);
}

void PrinterChannel::printer_number(double value, bool end_line, CallSite where) {
  write_item(format_number(value) + ' ', end_line, where);
}

void PrinterChannel::close_printer() noexcept {
  in_report_ = false;
  report_begun_ = false;
  report_bytes_.clear();
  if (!open_) return;
  device_->close();
  open_ = false;
  try {
    for (const std::string& line : device_->lost_reports())
      lost_.push_back("printer " + device_->name() + ": " + line);
  } catch (...) {
    // Out of memory: the lines are lost as well.
  }
}

void PrinterChannel::begin_report(PrintJobSettings settings) {
  in_report_ = true;
  report_begun_ = false;
  report_settings_ = std::move(settings);
  report_lines_ = 0;
  page_break_due_ = false;
  report_bytes_.clear();
}

bool PrinterChannel::takes_format(DocumentFormat format) const {
  return device_->takes_format(format);
}

void PrinterChannel::print_document(const PrintJobSettings& settings, std::string_view document,
                                    CallSite where) {
  if (!device_->takes_format(settings.format)) {
    throw printer_failure(
        failure_text::device_fault,
        printer_failure_detail(device_->name(), "this printer takes no documents of that format"),
        where);
  }
  begin_report(settings);
  if (!document.empty()) {
    open_device(where);
    begin_device_report(where);
    if (device_->takes_whole_reports()) {
      report_bytes_ = document;
    } else {
      send(document, where);
    }
  }
  end_report(where);
}

void PrinterChannel::end_report(CallSite where) {
  if (!in_report_) return;
  in_report_ = false;
  if (!report_begun_) return;  // a report without a byte leaves the device alone
  report_begun_ = false;
  if (!report_bytes_.empty()) send(std::exchange(report_bytes_, {}), where);
  if (const int error = device_->end_report(); error != 0)
    raise_device_error(error, PrinterDevice::Step::Write, where);
}

// A sheet's every line asks: the bytes are taken in blocks of 16, each compared with 32
// all at once as a vector of the compiler's (a few instructions where the machine has
// them) and found clear by its two halves as words, the last block ending with the
// text (over bytes already seen); a text shorter than a block byte by byte.
bool holds_no_control(std::string_view text) {
  using Block = unsigned char __attribute__((vector_size(16)));
  constexpr std::size_t block = sizeof(Block);
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto block_holds_control = [&](std::size_t from) {
    Block values;
    std::memcpy(&values, bytes + from, block);
    const auto below = values < 32;  // every bit of a byte below 32 set
    std::uint64_t halves[2];
    std::memcpy(halves, &below, sizeof halves);
    return (halves[0] | halves[1]) != 0;
  };
  if (text.size() < block) {
    return std::all_of(bytes, bytes + text.size(), [](unsigned char c) { return c >= 32; });
  }
  for (std::size_t at = 0; at + block < text.size(); at += block) {
    if (block_holds_control(at)) return false;
  }
  return !block_holds_control(text.size() - block);
}

void PrinterChannel::write_item(std::string_view item, bool end_line, CallSite where) {
  // The item with every line end it brings about, sent in one go; the automatic line
  // end after the last column goes out before the next character. A paged report on
  // paper in sheets gets a form feed before the first byte of each page but the first.
  const bool page_breaks = in_report_ && report_settings_.paged && device_->takes_page_breaks();
  int lines = report_lines_;
  bool feed_due = page_break_due_;
  // One buffer for every item: a sheet sends its lines one by one.
  std::string& bytes = item_bytes_;
  bytes.clear();
  const auto add = [&](char c) {
    if (feed_due) bytes += form_feed;
    feed_due = false;
    bytes += c;
  };
  const auto end_of_line = [&] {
    for (const char c : line_end) add(c);
    feed_due = page_breaks && ++lines % sheet_page_lines == 0;
  };
  std::uint8_t column = column_;
  if (item_starts_new_line(column, item.size(), width_)) {
    end_of_line();
    column = 0;
  }
  if (!item.empty() && column + item.size() <= width_ && holds_no_control(item)) {
    // Within the line and without a control character: the item as it is, in one
    // piece, and the automatic line end when it reaches the last column.
    add(item.front());
    bytes.append(item.substr(1));
    column = static_cast<std::uint8_t>(column + item.size());
    if (column == width_) {
      end_of_line();
      column = 0;
    }
  } else {
    for (const char c : item) {
      add(c);
      if (static_cast<unsigned char>(c) < 32) continue;  // control characters take no column
      if (++column == width_) {
        end_of_line();
        column = 0;
      }
    }
  }
  if (end_line) {
    end_of_line();
    column = 0;
  }
  if (bytes.empty()) return;  // no byte, so no reason to open the device
  open_device(where);
  begin_device_report(where);
  if (in_report_ && device_->takes_whole_reports()) {
    make_room_in_report(bytes.size(), where);
    report_bytes_ += bytes;
  } else {
    send(bytes, where);
  }
  column_ = column;
  report_lines_ = lines;
  page_break_due_ = feed_due;
}

// A long report (a plan's sheet) is sent in pieces, so that its memory stays bounded: one
// buffer, taken once at its full size and used again for every piece.
void PrinterChannel::make_room_in_report(std::size_t size, CallSite where) {
  if (report_bytes_.size() + size > gathered_report_bytes && !report_bytes_.empty()) {
    send(report_bytes_, where);
    report_bytes_.clear();
  }
  if (report_bytes_.capacity() < gathered_report_bytes)
    report_bytes_.reserve(gathered_report_bytes);
}

void PrinterChannel::printer_lines(std::string_view lines, CallSite where) {
  // A line that starts a printer line, fits it and holds no control character is its
  // bytes and a line end, a form feed before them where a page is due (nearly every
  // line of a sheet): gathered straight into a report that a device takes whole. Any
  // other line, or on any other device, is an item of its own.
  const bool gathered = in_report_ && device_->takes_whole_reports();
  const bool page_breaks = in_report_ && report_settings_.paged && device_->takes_page_breaks();
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(std::min(end + 1, lines.size()));
    if (!gathered || column_ != 0 || line.size() > width_ || !holds_no_control(line)) {
      write_item(line, line.size() < width_, where);
      continue;
    }
    // Opened and begun once; the room asked for only where it is short (a line a call
    // else).
    if (!open_ || !report_begun_) {
      open_device(where);
      begin_device_report(where);
    }
    const std::size_t size = (page_break_due_ ? 1 : 0) + line.size() + line_end.size();
    if (report_bytes_.size() + size > gathered_report_bytes ||
        report_bytes_.capacity() < gathered_report_bytes) {
      make_room_in_report(size, where);
    }
    if (page_break_due_) report_bytes_ += form_feed;
    report_bytes_ += line;
    for (const char c : line_end) report_bytes_ += c;  // no call for two bytes
    page_break_due_ = page_breaks && ++report_lines_ % sheet_page_lines == 0;
  }
}

void PrinterChannel::begin_device_report(CallSite where) {
  if (!in_report_ || report_begun_) return;
  if (const int error = device_->begin_report(report_settings_); error != 0)
    raise_device_error(error, PrinterDevice::Step::Open, where);
  report_begun_ = true;
}

void PrinterChannel::open_device(CallSite where) {
  while (!open_) {
    const int error = device_->open();
    if (error == 0) {
      open_ = true;
    } else if (error != EINTR) {
      raise_device_error(error, PrinterDevice::Step::Open, where);
    }
  }
}

void PrinterChannel::send(std::string_view bytes, CallSite where) {
  // A short write is the device taking part of the bytes: send the rest. Only an
  // interrupted call is repeated; what was sent before a failure stays sent. The
  // timeout counts from the last byte the device took.
  auto deadline = Clock::now() + timeout_;
  while (!bytes.empty()) {
    const PrinterDevice::WriteResult result = device_->write(bytes);
    if (result.error == EINTR) continue;
    if (result.error == EAGAIN || result.error == EWOULDBLOCK) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) raise_timeout(where);
      switch (waiter_(device_->wait_fd(), left)) {
        case PrinterWait::Ready:
          continue;
        case PrinterWait::TimedOut:
          raise_timeout(where);
        case PrinterWait::Break:
          throw RunFailure(RunFailure::Kind::Break, {}, where);
      }
    }
    if (result.error != 0) raise_device_error(result.error, PrinterDevice::Step::Write, where);
    // Taking nothing without an error is a device that does not move on.
    if (result.written == 0) raise_timeout(where);
    bytes.remove_prefix(std::min(result.written, bytes.size()));
    deadline = Clock::now() + timeout_;
  }
}

void PrinterChannel::raise_device_error(int error, PrinterDevice::Step step, CallSite where) const {
  const PrinterDevice::Failure failure = device_->failure(error, step);
  if (failure.is_break) throw RunFailure(RunFailure::Kind::Break, {}, where);
  throw printer_failure(failure.message, printer_failure_detail(device_->name(), failure.reason),
                        where);
}

void PrinterChannel::raise_timeout(CallSite where) const {
  const auto count = timeout_.count();
  const std::string reason =
      count % 1000 == 0 ? std::to_string(count / 1000) + " seconds" : std::to_string(count) + " ms";
  throw printer_failure(failure_text::device_timeout,
                        printer_failure_detail(device_->name(), "took no byte for " + reason),
                        where);
}

}  // namespace varn
