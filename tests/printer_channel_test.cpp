/*
 * Drives a PrinterChannel over a MemoryPrinter, whose log both scripts the device and records what
 * reached it. A test queues results for open, write, begin or end in the log, prints through the
 * channel, then compares the received bytes, the call counts and the failure that ended the run.
 * When a script runs out, the device opens and takes whatever it is given. The tests go from line
 * layout through errors and waiting to report boundaries, where output may be gathered and handed
 * over in one write. A scripted waiter stands in for real waiting, except where elapsed time
 * itself is tested.
 */
#include "console/printer/printer_channel.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/printer/printer_device.hpp"
#include "console/run_failure.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/memory_printer.hpp"

namespace varn {
namespace {

// The log is declared before the channel because the printer inside the channel keeps using it:
// members are destroyed in reverse order, and the channel's destructor still closes the device and
// counts that in the log.
class PrinterChannelTest : public ::testing::Test {
 protected:
  MemoryPrinterLog log;
  PrinterChannel channel{std::make_unique<MemoryPrinter>(log)};
};

// An x is printable, so count is the number of bytes and of columns alike.
std::string xs(std::size_t count) { return std::string(count, 'x'); }

TEST(PrinterChannel, EachCallSendsItsItemAndItsLineEndsBeforeItReturns) {
  struct Item {
    std::string text;
    bool end_line;
    std::string sends;  // exactly what this call puts out
  };
  struct Case {
    const char* name;
    std::vector<Item> items;
    // Columns already used in the current line; 0 means that the next item starts a line.
    unsigned column_after;
  };
  // An item is placed by the column it would end in. From column 79, "YY" would end in 81, so a
  // line end goes first and the column becomes 2; from 78 it ends in exactly 80, so it stays and
  // the line end follows at once. That automatic line end does not replace a requested one, which
  // is why 80 characters with end_line set give two.
  const std::vector<Case> cases = {
      {"a line ends with CR LF", {{"OPEN N 9", true, "OPEN N 9\r\n"}}, 0},
      {"an empty line is a bare line end", {{"", true, "\r\n"}}, 0},
      {"items run on in one line", {{"AB", false, "AB"}, {"CD", true, "CD\r\n"}}, 0},
      {"an item that would pass column 80 starts the next line",
       {{xs(79), false, xs(79)}, {"YY", false, "\r\nYY"}},
       2},
      {"an item that ends in column 80 stays and the line ends after it",
       {{xs(78), false, xs(78)}, {"YY", false, "YY\r\n"}},
       0},
      {"80 characters and a line end give an empty line", {{xs(80), true, xs(80) + "\r\n\r\n"}}, 0},
      {"a long item at the line start runs on over the next line",
       {{xs(85), false, xs(80) + "\r\n" + xs(5)}},
       5},
      {"a long item after text starts a new line first",
       {{"A", false, "A"}, {xs(81), false, "\r\n" + xs(80) + "\r\nx"}},
       1},
      {"the column carries over from item to item",
       {{xs(40), false, xs(40)}, {xs(30), false, xs(30)}, {xs(10), false, xs(10) + "\r\n"}},
       0},
      {"control characters take no column", {{"\t" + xs(80), false, "\t" + xs(80) + "\r\n"}}, 0},
      {"bytes from 128 up are printable",
       {{std::string(80, '\xe9'), false, std::string(80, '\xe9') + "\r\n"}},
       0},
      {"an empty item sends nothing", {{"AB", false, "AB"}, {"", false, ""}}, 2},
  };
  for (const Case& c : cases) {
    MemoryPrinterLog case_log;
    PrinterChannel printer(std::make_unique<MemoryPrinter>(case_log));
    std::string expected;
    for (const Item& item : c.items) {
      printer.printer_text(item.text, item.end_line);
      expected += item.sends;
      // Compared after every item and not just at the end, so a channel that held bytes back
      // outside a report would fail here.
      EXPECT_EQ(case_log.received, expected) << c.name;
    }
    EXPECT_EQ(printer.column(), c.column_after) << c.name;
    // Each case sends at least one byte, so the device is opened by the first item that needs it
    // and then stays open.
    EXPECT_EQ(case_log.opens, 1) << c.name;
  }
}

TEST(PrinterChannel, ANumberIsOneItemWithItsBlankBehind) {
  struct Case {
    double value;
    unsigned start_column;
    bool end_line;
    std::string sends;  // after the filler that brought the line to start_column
  };
  // The blank behind belongs to the item. " 72 " is four columns, so from 76 it ends in 80 and the
  // line end follows; " 9 " is three, so from 78 it would reach 81 and moves to the next line,
  // although the digit alone would have fitted.
  const Case
      cases[] =
          {
              {450.0125, 0, false, " 450.0125 "},
              {9, 7, true, " 9 \r\n"},
              {-5, 0, false, "-5 "},
              {0.5, 0, true, " .5 \r\n"},
              {72, 76, false, " 72 \r\n"},  // ends in column 80: the automatic line end follows
              {9, 78, false, "\r\n 9 "},    // the blank behind counts for the line fit
              {1e16, 0, false, " 1D+16 "},
          };
  for (const Case& c : cases) {
    MemoryPrinterLog case_log;
    PrinterChannel printer(std::make_unique<MemoryPrinter>(case_log));
    if (c.start_column > 0) printer.printer_text(xs(c.start_column), false);
    // Marks where the filler ends, so that only the number's own bytes are compared.
    const std::size_t before = case_log.received.size();
    printer.printer_number(c.value, c.end_line);
    EXPECT_EQ(case_log.received.substr(before), c.sends)
        << c.value << " from column " << c.start_column;
  }
}

TEST(PrinterChannel, NothingPrintedOpensNothing) {
  {
    // An empty item without a line end has no byte to send, and closing a channel that was never
    // opened must not touch the device either.
    MemoryPrinterLog unused;
    PrinterChannel printer(std::make_unique<MemoryPrinter>(unused));
    printer.printer_text("", false);
    printer.close_printer();
    EXPECT_FALSE(printer.is_open());
    EXPECT_EQ(unused.opens, 0);
  }
  // Even a device that cannot be opened is no failure while nothing is printed.
  MemoryPrinterLog missing;
  // This result stays unused: the open that would fail with it is never tried.
  missing.open_results = {ENOENT};
  PrinterChannel printer(std::make_unique<MemoryPrinter>(missing));
  EXPECT_FALSE(failure_of([&] { printer.printer_text("", false); }).has_value());
  EXPECT_EQ(missing.opens, 0);
  EXPECT_EQ(missing.closes, 0);
}

TEST_F(PrinterChannelTest, TwoReportsGoToTheSameOpenDeviceOneAfterTheOther) {
  for (const char* line : {"FIRST REPORT", "SECOND REPORT"}) {
    channel.printer_text(line, true);
    // Seven empty items with a line end give seven bare CR LF pairs, since an empty line does not
    // depend on any text before it.
    for (int i = 0; i < 7; ++i) channel.printer_text("", true);
    EXPECT_EQ(channel.column(), 0U);
  }
  const std::string seven_empty_lines = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  EXPECT_EQ(log.received,
            "FIRST REPORT\r\n" + seven_empty_lines + "SECOND REPORT\r\n" + seven_empty_lines);
  // The end of one report does not close the device; the second goes out over the same open.
  EXPECT_EQ(log.opens, 1);
  EXPECT_EQ(log.closes, 0);
}

TEST_F(PrinterChannelTest, CloseClosesAnOpenDeviceOnceAndTheDestructorToo) {
  channel.printer_text("A", true);
  channel.close_printer();
  // The second call finds the device closed already and must not count another close.
  channel.close_printer();
  EXPECT_FALSE(channel.is_open());
  EXPECT_EQ(log.closes, 1);

  MemoryPrinterLog other;
  {
    PrinterChannel printer(std::make_unique<MemoryPrinter>(other));
    // The line is left unfinished here, and the destructor still closes the device exactly once.
    printer.printer_text("A", false);
  }
  EXPECT_EQ(other.closes, 1);
}

TEST_F(PrinterChannelTest, ShortWritesAndInterruptedCallsStillSendEveryByte) {
  // An interrupted open is simply tried again: two EINTR results and then a success make the three
  // opens expected below.
  log.open_results = {EINTR, EINTR};
  // Each pair is the number of bytes taken and the errno. The script takes 3 + 1 + 2 = 6 of the 10
  // bytes in five calls, so the channel has to carry on from the right offset after every short
  // write and repeat the interrupted ones unchanged.
  log.write_results = {{0, EINTR}, {3, 0}, {0, EINTR}, {1, 0}, {2, 0}};
  channel.printer_text("OPEN A 5", true);
  EXPECT_EQ(log.received, "OPEN A 5\r\n");
  EXPECT_EQ(log.opens, 3);
  EXPECT_EQ(log.writes, 6);  // the last call takes the remaining four bytes
  EXPECT_TRUE(channel.is_open());
}

TEST(PrinterChannel, WriteErrorsEndTheRunWithTheirMessageAndKeepWhatWasSent) {
  struct Case {
    int error;
    const char* message;
  };
  // EAGAIN is missing from this table because a write that would block leads to a wait and not to
  // a failure. EBUSY counts as a timeout here but as a denied permission when opening.
  const Case cases[] = {
      {ENOSPC, "Out of paper"},      {ETIMEDOUT, "Device timeout"},  {EBUSY, "Device timeout"},
      {EACCES, "Permission denied"}, {EPERM, "Permission denied"},   {EROFS, "Permission denied"},
      {ENXIO, "Device unavailable"}, {ENODEV, "Device unavailable"}, {EIO, "Device I/O error"},
      {EPIPE, "Device I/O error"},   {EFBIG, "Device I/O error"},    {EBADF, "Device I/O error"},
  };
  // Handed to the channel explicitly, so the failure must report this line and not the line of the
  // call inside the lambda.
  const auto where = CallSite::current();
  for (const Case& c : cases) {
    MemoryPrinterLog case_log;
    // The first write takes two bytes of "REPORT" and the second fails, so "RE" has gone out and
    // must not be taken back or sent again.
    case_log.write_results = {{2, 0}, {0, c.error}};
    PrinterChannel printer(std::make_unique<MemoryPrinter>(case_log));
    const auto failure = failure_of([&] { printer.printer_text("REPORT", true, where); });
    // The failure is read through the optional below, so a missing one has to end the test here.
    ASSERT_TRUE(failure.has_value()) << std::strerror(c.error);
    EXPECT_EQ(failure->kind(), RunFailure::Kind::Error);
    EXPECT_EQ(failure->message(), c.message) << std::strerror(c.error);
    EXPECT_EQ(failure->where().line(), where.line());
    EXPECT_EQ(case_log.received, "RE");
    EXPECT_EQ(case_log.writes, 2) << "a device error is not retried: " << std::strerror(c.error);
    EXPECT_EQ(failure->detail(), std::string("printer /dev/memory: ") + std::strerror(c.error) +
                                     " (VARN_PRINTER chooses the printer)");
  }
}

TEST_F(PrinterChannelTest, ADeviceThatTakesNothingIsATimeout) {
  // A write that reports success but takes no byte ends the run at once. Trying again could loop
  // forever, and the single write counted below shows that it is not tried.
  log.write_results = {{0, 0}};
  const auto failure = failure_of([&] { channel.printer_text("A", false); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->message(), "Device timeout");
  EXPECT_EQ(log.writes, 1);
}

TEST(PrinterChannel, OpenErrorsEndTheRunBeforeAnyByteIsSent) {
  struct Case {
    int error;
    const char* message;
  };
  // The mapping differs from the one for writes: EBUSY is a denied permission here, and EAGAIN is
  // a timeout straight away, with no wait and no second open.
  const Case cases[] = {
      {ENOENT, "Device unavailable"}, {ENOTDIR, "Device unavailable"},
      {EISDIR, "Device unavailable"}, {ENXIO, "Device unavailable"},
      {ENODEV, "Device unavailable"}, {ELOOP, "Device unavailable"},
      {EMFILE, "Device unavailable"}, {EACCES, "Permission denied"},
      {EPERM, "Permission denied"},   {EROFS, "Permission denied"},
      {EBUSY, "Permission denied"},   {ENOSPC, "Out of paper"},
      {ETIMEDOUT, "Device timeout"},  {EAGAIN, "Device timeout"},
      {EIO, "Device I/O error"},
  };
  for (const Case& c : cases) {
    MemoryPrinterLog case_log;
    case_log.open_results = {c.error};
    PrinterChannel printer(std::make_unique<MemoryPrinter>(case_log));
    // An empty item with a line end still has CR LF to send, which is enough to make the channel
    // open the device.
    const auto failure = failure_of([&] { printer.printer_text("", true); });
    ASSERT_TRUE(failure.has_value()) << std::strerror(c.error);
    EXPECT_EQ(failure->kind(), RunFailure::Kind::Error);
    EXPECT_EQ(failure->message(), c.message) << std::strerror(c.error);
    EXPECT_FALSE(printer.is_open());
    EXPECT_EQ(case_log.writes, 0);
    EXPECT_EQ(case_log.opens, 1) << "only an interrupted open is repeated";
    EXPECT_EQ(failure->detail(), std::string("printer /dev/memory: ") + std::strerror(c.error) +
                                     " (VARN_PRINTER chooses the printer)");
  }
}

// ---- A printer that takes nothing now -------------------------------------------------

struct WaitLog {
  std::deque<PrinterWait> outcomes;  // one per wait; then Ready
  // Descriptor and time limit of each wait, in call order; the two vectors grow together.
  std::vector<int> fds;
  std::vector<std::chrono::milliseconds> timeouts;
};

// Builds a waiter that records its arguments and then plays back the outcomes in order. It holds
// the log by reference, so the WaitLog must outlive every call of the waiter.
PrinterWaiter scripted_waiter(WaitLog& waits) {
  return [&waits](int fd, std::chrono::milliseconds timeout) {
    waits.fds.push_back(fd);
    waits.timeouts.push_back(timeout);
    if (waits.outcomes.empty()) return PrinterWait::Ready;
    const PrinterWait outcome = waits.outcomes.front();
    waits.outcomes.pop_front();
    return outcome;
  };
}

TEST_F(PrinterChannelTest, APrinterThatWouldBlockIsWaitedForOnItsDescriptor) {
  WaitLog waits;
  channel.set_waiter(scripted_waiter(waits));
  // Three EAGAIN results mean three waits. After the last two, which come in a row, the write is
  // tried again each time, and once the script is used up the device takes the remaining eight of
  // the ten bytes.
  log.write_results = {{0, EAGAIN}, {2, 0}, {0, EAGAIN}, {0, EAGAIN}};
  channel.printer_text("OPEN N 9", true);
  EXPECT_EQ(log.received, "OPEN N 9\r\n");
  EXPECT_EQ(waits.fds, (std::vector<int>{7, 7, 7}));
  // The channel passes on the time that is left, so a limit may be below the full timeout but
  // never above it, and a wait with no time left is not started.
  for (const auto timeout : waits.timeouts) {
    EXPECT_GT(timeout.count(), 0);
    EXPECT_LE(timeout, default_printer_timeout);
  }
}

TEST(PrinterChannel, WaitingThatEndsInATimeoutOrABreakEndsTheRun) {
  struct Case {
    PrinterWait outcome;
    RunFailure::Kind kind;
    const char* message;
    const char* detail;
  };
  // Only the timeout carries a message and a detail. A break is a kind of its own with both texts
  // empty, so it must not be reported as a device error.
  const Case cases[] = {
      {PrinterWait::TimedOut, RunFailure::Kind::Error, "Device timeout",
       "printer /dev/memory: took no byte for 30 seconds (VARN_PRINTER chooses the printer)"},
      {PrinterWait::Break, RunFailure::Kind::Break, "", ""},
  };
  for (const Case& c : cases) {
    MemoryPrinterLog case_log;
    case_log.write_results = {{3, 0}, {0, EAGAIN}, {0, EAGAIN}};
    WaitLog waits;
    // The first wait says Ready, but the write that follows would block again; the second wait
    // then ends the run. That makes two waits, with only the three bytes of the first write taken.
    waits.outcomes = {PrinterWait::Ready, c.outcome};
    PrinterChannel printer(std::make_unique<MemoryPrinter>(case_log));
    printer.set_waiter(scripted_waiter(waits));
    // The printing call has to stay on the line directly below, because the failure is expected to
    // name exactly that line. Anything put between the two breaks the check.
    const auto line = __LINE__ + 1;
    const auto failure = failure_of([&] { printer.printer_text("REPORT", true); });
    ASSERT_TRUE(failure.has_value()) << c.message;
    EXPECT_EQ(failure->kind(), c.kind);
    EXPECT_EQ(failure->message(), c.message);
    EXPECT_EQ(failure->detail(), c.detail);
    EXPECT_EQ(failure->where().line(), line);
    EXPECT_EQ(case_log.received, "REP") << "what was taken stays taken";
    EXPECT_EQ(waits.fds.size(), 2U);
  }
}

// A device that waits inside a library of its own asks the waiter about the
// keyboard alone (no descriptor, no time), and its break is the break end.
TEST_F(PrinterChannelTest, ADeviceThatWaitsItselfAsksTheWaiterForCtrlC) {
  WaitLog waits;
  // TimedOut stands for no break so far, so the first check answers false; only the Break outcome
  // makes the second answer true.
  waits.outcomes = {PrinterWait::TimedOut, PrinterWait::Break};
  channel.set_waiter(scripted_waiter(waits));
  ASSERT_TRUE(log.break_check);
  EXPECT_FALSE(log.break_check());
  EXPECT_TRUE(log.break_check());
  EXPECT_EQ(waits.fds, (std::vector<int>{-1, -1}));
  EXPECT_EQ(waits.timeouts, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(0),
                                                                    std::chrono::milliseconds(0)}));

  // With this set, the device says that its failure came from a break. The EIO below, otherwise
  // "Device I/O error", then ends the run as a break without message or detail.
  log.failures_are_breaks = true;
  log.write_results = {{0, EIO}};
  const auto failure = failure_of([&] { channel.printer_text("A", true); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->kind(), RunFailure::Kind::Break);
  EXPECT_EQ(failure->message(), "");
  EXPECT_EQ(failure->detail(), "");
}

// The real waiter on no descriptor only lets the time pass: so the channel's timeout
// is what ends a device that never takes a byte, and a device that keeps taking a
// byte now and then is never timed out, however long the whole item takes.
TEST(PrinterChannel, TheTimeoutCountsFromTheLastByteTaken) {
  // Eight bytes with a wait of about 60 ms before each take some 480 ms, well over the 300 ms
  // allowed. The run survives only because the count starts anew with each byte taken, and no
  // single gap comes near the limit.
  constexpr std::chrono::milliseconds timeout{300};
  MemoryPrinterLog slow;
  for (int i = 0; i < 8; ++i) {
    slow.write_results.push_back({0, EAGAIN});
    slow.write_results.push_back({1, 0});
  }
  PrinterChannel printer(std::make_unique<MemoryPrinter>(slow), timeout);
  printer.set_waiter([](int, std::chrono::milliseconds left) {
    std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(60)));
    return PrinterWait::Ready;
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(failure_of([&] { printer.printer_text("ABCDEFGH", false); }).has_value());
  EXPECT_EQ(slow.received, "ABCDEFGH");
  // Guards the test itself: if the item went out faster than one timeout, its success would prove
  // nothing.
  EXPECT_GT(std::chrono::steady_clock::now() - started, timeout) << "slower than one timeout";

  MemoryPrinterLog stuck;
  // Far more refusals than 50 ms should need, since a used-up script would let the device take the
  // byte and the timeout would never come.
  stuck.write_results.assign(1000, {0, EAGAIN});
  PrinterChannel stalled(std::make_unique<MemoryPrinter>(stuck), std::chrono::milliseconds(50));
  stalled.set_waiter([](int, std::chrono::milliseconds left) { return wait_writable(-1, left); });
  const auto failure = failure_of([&] { stalled.printer_text("A", false); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->message(), "Device timeout");
  // A short limit is given in milliseconds, while the default of 30000 ms reads as "30 seconds" in
  // the test above.
  EXPECT_EQ(failure->detail(),
            "printer /dev/memory: took no byte for 50 ms (VARN_PRINTER chooses the printer)");
}

TEST(PrinterTimeout, TheVariableShortensItAndAnythingButAPositiveCountIsIgnored) {
  const char* saved = std::getenv("VARN_PRINTER_TIMEOUT_MS");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv or
  // unsetenv has changed the variable.
  const std::optional<std::string> restore =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  struct Case {
    const char* value;  // nullptr: unset
    long long milliseconds;
  };
  // The whole value has to be a positive count: "12x" is refused for its tail and " 250" for its
  // leading blank, and neither is read in part. Whatever is refused gives the default of 30000 ms.
  const Case cases[] = {{nullptr, 30000}, {"250", 250},   {"", 30000},     {"0", 30000},
                        {"-5", 30000},    {"12x", 30000}, {" 250", 30000}, {"1", 1}};
  for (const Case& c : cases) {
    if (c.value == nullptr) {
      ::unsetenv("VARN_PRINTER_TIMEOUT_MS");
    } else {
      ::setenv("VARN_PRINTER_TIMEOUT_MS", c.value, 1);
    }
    // EXPECT and not ASSERT, so that a wrong value does not leave the test before the variable is
    // put back.
    EXPECT_EQ(printer_timeout_from_environment().count(), c.milliseconds)
        << (c.value ? c.value : "unset");
  }
  // A variable that was unset before must be unset again; an empty value would not be the same
  // state for later tests.
  if (restore) {
    ::setenv("VARN_PRINTER_TIMEOUT_MS", restore->c_str(), 1);
  } else {
    ::unsetenv("VARN_PRINTER_TIMEOUT_MS");
  }
}

// ---- Report boundaries -----------------------------------------------------------------

void print_small_report(PrinterChannel& printer, const char* header) {
  // Makes three items of one report: the header, the number with its line end, and an empty line.
  // For "FIRST" they come to "FIRST 9 \r\n\r\n".
  printer.begin_report();
  printer.printer_text(header, false);
  printer.printer_number(9, true);
  printer.printer_text("", true);
  printer.end_report();
}

TEST(PrinterChannel, AReportGoesOutInOneWriteOnlyToADeviceThatTakesItWhole) {
  for (const bool whole : {true, false}) {
    MemoryPrinterLog case_log;
    case_log.whole_reports = whole;
    PrinterChannel printer(std::make_unique<MemoryPrinter>(case_log));
    print_small_report(printer, "FIRST");
    // Printed between two reports, so it goes straight to the device in a write of its own even
    // when reports are gathered.
    printer.printer_text("LOOSE", true);
    print_small_report(printer, "SECOND");
    EXPECT_EQ(case_log.received, "FIRST 9 \r\n\r\nLOOSE\r\nSECOND 9 \r\n\r\n")
        << "the bytes are the same either way";
    const std::vector<std::string> whole_calls = {"begin", "FIRST 9 \r\n\r\n",  "end", "LOOSE\r\n",
                                                  "begin", "SECOND 9 \r\n\r\n", "end"};
    // A number and its line end are one item and so one write, " 9 \r\n". Begin and end reach the
    // device in both modes; only the writes between them differ.
    const std::vector<std::string> item_calls = {"begin",   "FIRST",     " 9 \r\n", "\r\n",
                                                 "end",     "LOOSE\r\n", "begin",   "SECOND",
                                                 " 9 \r\n", "\r\n",      "end"};
    EXPECT_EQ(case_log.calls, whole ? whole_calls : item_calls);
    EXPECT_EQ(case_log.opens, 1);
  }
}

// A sheet of two and a half pages: line 66 is a full 80 columns, whose line end the
// channel adds by itself, so a page can end inside an item as well as after one.
void print_sheet(PrinterChannel& printer, const PrintJobSettings& settings) {
  printer.begin_report(settings);
  for (int line = 1; line <= 2 * sheet_page_lines + 33; ++line) {
    if (line == sheet_page_lines) {
      // No line end is requested here: column 80 brings one by itself, and asking for another
      // would add an empty line and shift every page after it.
      printer.printer_text(xs(80), false);
    } else {
      printer.printer_text("LINE", false);
      printer.printer_number(line, true);
    }
  }
  printer.end_report();
}

std::string sheet_bytes(bool with_form_feeds) {
  std::string bytes;
  for (int line = 1; line <= 2 * sheet_page_lines + 33; ++line) {
    if (with_form_feeds && line % sheet_page_lines == 1 && line > 1) bytes += '\f';
    bytes += line == sheet_page_lines ? xs(80) : "LINE " + std::to_string(line) + " ";
    bytes += "\r\n";
  }
  return bytes;
}

TEST(PrinterChannel, APagedReportGetsAFormFeedBetweenPagesOnlyOnPaperInSheets) {
  struct Case {
    const char* name;
    bool paged;
    bool sheets_of_paper;
    bool whole_reports;
    bool form_feeds;
  };
  // A form feed needs both a paged report and paper in sheets; each of the last two cases lacks
  // one of them. Handing the report over whole makes no difference to its bytes.
  const Case cases[] = {
      {"a sheet through the print service", true, true, false, true},
      {"a sheet on paper in sheets, handed over whole", true, true, true, true},
      {"a sheet on continuous paper", true, false, false, false},
      {"a report that is not paged", false, true, false, false},
  };
  for (const Case& c : cases) {
    MemoryPrinterLog case_log;
    case_log.sheets_of_paper = c.sheets_of_paper;
    case_log.whole_reports = c.whole_reports;
    PrinterChannel printer(std::make_unique<MemoryPrinter>(case_log));
    PrintJobSettings settings;
    settings.title = "varn plan radio.csv";
    settings.options = {{"cpi", "10"}};
    settings.paged = c.paged;
    print_sheet(printer, settings);
    EXPECT_EQ(case_log.received, sheet_bytes(c.form_feeds)) << c.name;
    ASSERT_EQ(case_log.reports.size(), 1U) << c.name;
    EXPECT_EQ(case_log.reports[0].title, settings.title) << c.name;
    EXPECT_EQ(case_log.reports[0].options, settings.options) << c.name;
    EXPECT_EQ(case_log.reports[0].paged, c.paged) << c.name;
    // The next report starts its pages afresh: no form feed before its first byte.
    print_sheet(printer, settings);
    EXPECT_EQ(case_log.received, sheet_bytes(c.form_feeds) + sheet_bytes(c.form_feeds)) << c.name;
  }
}

TEST(PrinterChannel, ADocumentGoesWholeAsOneReportToAPrinterThatTakesItsFormat) {
  // The content would be changed if it were treated as text: it has bare line feeds, a form feed,
  // and a run of 200 characters that would be wrapped at column 80.
  const std::string pdf = "%PDF-1.5\n\r\n\f" + xs(200) + "\n%%EOF\n";
  PrintJobSettings settings;
  settings.title = "varn chart 146.52/146.52 MHz";
  settings.format = DocumentFormat::Pdf;

  MemoryPrinterLog service_log;
  service_log.sheets_of_paper = true;
  PrinterChannel service(std::make_unique<MemoryPrinter>(service_log));
  EXPECT_TRUE(service.takes_format(DocumentFormat::Pdf));
  EXPECT_EQ(service_log.opens, 0) << "asking opens nothing";
  service.print_document(settings, pdf);
  EXPECT_EQ(service_log.received, pdf) << "no line ends, no wrapping";
  // The document goes out in one write between begin and end, although whole_reports is not set on
  // this printer.
  EXPECT_EQ(service_log.calls, (std::vector<std::string>{"begin", pdf, "end"}));
  ASSERT_EQ(service_log.reports.size(), 1U);
  EXPECT_EQ(service_log.reports[0].format, DocumentFormat::Pdf);
  EXPECT_EQ(service_log.reports[0].title, settings.title);

  MemoryPrinterLog device_log;
  PrinterChannel device(std::make_unique<MemoryPrinter>(device_log));
  EXPECT_TRUE(device.takes_format(DocumentFormat::Text));
  EXPECT_FALSE(device.takes_format(DocumentFormat::Pdf));
  // The format is checked before the device is opened, so the refusal leaves it untouched: no open
  // and no byte.
  const auto failure = failure_of([&] { device.print_document(settings, pdf); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->message(), "Device fault");
  EXPECT_EQ(device_log.received, "");
  EXPECT_EQ(device_log.opens, 0);
}

// Lines handed over together take a short way into a report gathered whole; they must
// give the device the same bytes in the same writes as the lines one item each: random
// lines of every length about the line width, with control characters, bytes from
// 128 up and empty lines, after an item that leaves the line begun or not, on every
// kind of device, in a report longer than one gathered piece.
TEST(PrinterChannel, LinesTogetherSendWhatTheLinesOneByOneSend) {
  // The fixed seed gives the same lines in every run, so a mismatch can be repeated.
  std::mt19937_64 random(18);
  // Gives an index from 0 to count - 1. The count must be at least 1, because count - 1 would wrap
  // around at 0.
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  // A line feed must not be added here: it would split the line inside the joined text, while the
  // channel that prints line by line would still see one item.
  const char fillers[] = {'x', ' ', '-', '\t', '\x07', '\xc3', '\xa9'};
  std::string text;
  std::vector<std::string> lines;
  // Goes on until the text holds at least 1.5 MiB, or 1572864 bytes.
  while (text.size() < (std::size_t{3} << 20) / 2) {
    // One line in four has 0 to 99 bytes; the others have 70 to 84, which puts most of the lines
    // close to the width of 80 on either side.
    std::string line(pick(4) == 0 ? pick(100) : 70 + pick(15), 'x');
    for (char& c : line) {
      if (pick(40) == 0) c = fillers[pick(sizeof fillers)];
    }
    text += line + "\n";
    lines.push_back(std::move(line));
  }
  for (const bool whole : {true, false}) {
    for (const bool sheets_of_paper : {true, false}) {
      for (const bool paged : {true, false}) {
        // With "AB" printed first, the first line starts in column 2 and may have to move to a new
        // line, which the short way must handle as well.
        for (const std::string& begun : {std::string(), std::string("AB")}) {
          MemoryPrinterLog each_log;
          MemoryPrinterLog together_log;
          for (MemoryPrinterLog* log : {&each_log, &together_log}) {
            log->whole_reports = whole;
            log->sheets_of_paper = sheets_of_paper;
          }
          PrinterChannel each(std::make_unique<MemoryPrinter>(each_log));
          PrinterChannel together(std::make_unique<MemoryPrinter>(together_log));
          PrintJobSettings settings;
          settings.paged = paged;
          each.begin_report(settings);
          together.begin_report(settings);
          each.printer_text(begun, false);
          together.printer_text(begun, false);
          for (const std::string& line : lines) {
            // Only a line of fewer than line_width bytes asks for its line end. One of 84
            // printable bytes, begun in column 0, breaks after 80 and leaves the column at 4, so
            // the next line runs on from there; printer_lines has to do the same.
            each.printer_text(line, line.size() < PrinterChannel::line_width);
          }
          together.printer_lines(text);
          // Compared before the reports end, so that the state left for a following item is
          // checked too and not only the bytes.
          EXPECT_EQ(together.column(), each.column());
          each.end_report();
          together.end_report();
          const std::string name = std::string(whole ? "whole" : "item by item") +
                                   (sheets_of_paper ? ", sheets" : ", continuous") +
                                   (paged ? ", paged" : "") + (begun.empty() ? "" : ", begun");
          // A plain comparison keeps a mismatch from writing out both texts of well over a
          // megabyte; the name tells which combination failed.
          EXPECT_TRUE(together_log.received == each_log.received) << name;
          EXPECT_TRUE(together_log.calls == each_log.calls) << name;
          // Begin, one write and end would be three calls. More than three shows that even a
          // report gathered whole went out in several pieces, so the joins between pieces were
          // tested.
          EXPECT_GT(each_log.calls.size(), 3U) << name;
        }
      }
    }
  }
}

// The check for control characters, taken in blocks, against the bytes one by one:
// texts of every length about one to four blocks, each byte value at each place among
// printable bytes and bytes from 128 up.
TEST(PrinterChannel, AControlCharacterIsFoundAtAnyPlaceOfATextOfAnyLength) {
  std::size_t checked = 0;
  for (std::size_t length = 0; length <= 66; ++length) {
    std::string text(length, 'x');
    // Mixes in bytes from 128 up, which a check on signed characters would take for values below
    // 32.
    for (std::size_t i = 0; i < length; ++i) text[i] = i % 5 == 3 ? '\xc3' : 'x';
    EXPECT_TRUE(holds_no_control(text)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      // Takes every value from 0 to 40, which covers the limit at 32, and then steps by 17 up to
      // 244: 41 + 12 = 53 values for each place.
      for (int value = 0; value < 256; value += value < 40 ? 1 : 17) {
        std::string with = text;
        with[at] = static_cast<char>(value);
        EXPECT_EQ(holds_no_control(with), value >= 32) << length << " " << at << " " << value;
        ++checked;
      }
    }
  }
  // The lengths 0 to 66 have 2211 places in all, so 2211 * 53 = 117183 checks are made. The bound
  // catches a loop that was cut short by mistake.
  EXPECT_GT(checked, 50000U);
}

TEST_F(PrinterChannelTest, AReportWithoutAByteLeavesTheDeviceAlone) {
  // The begin is only remembered until a first byte comes. As none does, the device hears of
  // neither begin nor end.
  channel.begin_report();
  channel.printer_text("", false);
  channel.end_report();
  channel.end_report();  // an end without a begin is no report
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(log.opens, 0);
}

TEST(PrinterChannel, AFailureAtAReportBoundaryEndsTheRun) {
  struct Case {
    const char* name;
    std::deque<int> begin_results;
    std::deque<int> end_results;
    const char* message;
    std::string received;
  };
  // In the first case begin fails and nothing is sent. In the second the gathered bytes have
  // already been handed over when the end is refused, so they count as received although the run
  // fails.
  const Case cases[] = {
      {"the file cannot be opened again", {ENOENT}, {}, "Device unavailable", ""},
      {"the report is refused at its end", {}, {EIO}, "Device I/O error", "FIRST 9 \r\n\r\n"},
  };
  for (const Case& c : cases) {
    MemoryPrinterLog case_log;
    case_log.whole_reports = true;
    case_log.begin_results = c.begin_results;
    case_log.end_results = c.end_results;
    PrinterChannel printer(std::make_unique<MemoryPrinter>(case_log));
    const auto failure = failure_of([&] { print_small_report(printer, "FIRST"); });
    ASSERT_TRUE(failure.has_value()) << c.name;
    EXPECT_EQ(failure->message(), c.message) << c.name;
    EXPECT_EQ(case_log.received, c.received) << c.name;
  }
}

TEST_F(PrinterChannelTest, ClosingDropsAReportThatWasNotHandedOver) {
  log.whole_reports = true;
  channel.begin_report();
  // This line is only gathered, as the report has not ended. The device is open all the same,
  // which is why one close is counted below.
  channel.printer_text("HALF", true);
  channel.close_printer();
  // The close has already dropped the report, so this end finds nothing to hand over and must not
  // open the device again.
  channel.end_report();
  EXPECT_EQ(log.received, "");
  EXPECT_EQ(log.closes, 1);
}

TEST_F(PrinterChannelTest, AFailureNamesTheCallersLine) {
  log.open_results = {ENXIO};
  // The printing call must stay on the next line, as its number is what the failure is compared
  // with.
  const auto line = __LINE__ + 1;
  const auto failure = failure_of([&] { channel.printer_text("A", true); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->where().line(), line);
  EXPECT_NE(std::string_view(failure->where().file_name()).find("printer_channel_test.cpp"),
            std::string_view::npos);
}

}  // namespace
}  // namespace varn
