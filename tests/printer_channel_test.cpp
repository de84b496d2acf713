#include "console/printer/printer_channel.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/printer/printer_device.hpp"
#include "console/run_failure.hpp"
#include "tests/support/failure_of.hpp"

namespace varn {
namespace {

// What the scripted device was asked to do, and what it took.
struct DeviceLog {
  std::deque<int> open_results;                          // one per open call; then 0
  std::deque<PrinterDevice::WriteResult> write_results;  // one per write call; then all taken
  std::string received;
  int opens = 0;
  int closes = 0;
  int writes = 0;
};

class ScriptedDevice final : public PrinterDevice {
 public:
  explicit ScriptedDevice(DeviceLog& log) : log_(log) {}

  int open() override {
    ++log_.opens;
    if (log_.open_results.empty()) return 0;
    const int result = log_.open_results.front();
    log_.open_results.pop_front();
    return result;
  }

  WriteResult write(std::string_view bytes) override {
    ++log_.writes;
    WriteResult result{bytes.size(), 0};
    if (!log_.write_results.empty()) {
      result = log_.write_results.front();
      log_.write_results.pop_front();
    }
    if (result.error != 0) return {0, result.error};
    result.written = std::min(result.written, bytes.size());
    log_.received += bytes.substr(0, result.written);
    return result;
  }

  void close() noexcept override { ++log_.closes; }

 private:
  DeviceLog& log_;
};

class PrinterChannelTest : public ::testing::Test {
 protected:
  DeviceLog log;
  PrinterChannel channel{std::make_unique<ScriptedDevice>(log)};
};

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
    unsigned column_after;
  };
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
    DeviceLog case_log;
    PrinterChannel printer(std::make_unique<ScriptedDevice>(case_log));
    std::string expected;
    for (const Item& item : c.items) {
      printer.printer_text(item.text, item.end_line);
      expected += item.sends;
      EXPECT_EQ(case_log.received, expected) << c.name;
    }
    EXPECT_EQ(printer.column(), c.column_after) << c.name;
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
    DeviceLog case_log;
    PrinterChannel printer(std::make_unique<ScriptedDevice>(case_log));
    if (c.start_column > 0) printer.printer_text(xs(c.start_column), false);
    const std::size_t before = case_log.received.size();
    printer.printer_number(c.value, c.end_line);
    EXPECT_EQ(case_log.received.substr(before), c.sends)
        << c.value << " from column " << c.start_column;
  }
}

TEST(PrinterChannel, NothingPrintedOpensNothing) {
  {
    DeviceLog unused;
    PrinterChannel printer(std::make_unique<ScriptedDevice>(unused));
    printer.printer_text("", false);
    printer.close_printer();
    EXPECT_FALSE(printer.is_open());
    EXPECT_EQ(unused.opens, 0);
  }
  // Even a device that cannot be opened is no failure while nothing is printed.
  DeviceLog missing;
  missing.open_results = {ENOENT};
  PrinterChannel printer(std::make_unique<ScriptedDevice>(missing));
  EXPECT_FALSE(failure_of([&] { printer.printer_text("", false); }).has_value());
  EXPECT_EQ(missing.opens, 0);
  EXPECT_EQ(missing.closes, 0);
}

TEST_F(PrinterChannelTest, TwoReportsGoToTheSameOpenDeviceOneAfterTheOther) {
  for (const char* line : {"FIRST REPORT", "SECOND REPORT"}) {
    channel.printer_text(line, true);
    for (int i = 0; i < 7; ++i) channel.printer_text("", true);
    EXPECT_EQ(channel.column(), 0U);
  }
  const std::string seven_empty_lines = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  EXPECT_EQ(log.received,
            "FIRST REPORT\r\n" + seven_empty_lines + "SECOND REPORT\r\n" + seven_empty_lines);
  EXPECT_EQ(log.opens, 1);
  EXPECT_EQ(log.closes, 0);
}

TEST_F(PrinterChannelTest, CloseClosesAnOpenDeviceOnceAndTheDestructorToo) {
  channel.printer_text("A", true);
  channel.close_printer();
  channel.close_printer();
  EXPECT_FALSE(channel.is_open());
  EXPECT_EQ(log.closes, 1);

  DeviceLog other;
  {
    PrinterChannel printer(std::make_unique<ScriptedDevice>(other));
    printer.printer_text("A", false);
  }
  EXPECT_EQ(other.closes, 1);
}

TEST_F(PrinterChannelTest, ShortWritesAndInterruptedCallsStillSendEveryByte) {
  log.open_results = {EINTR, EINTR};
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
  const Case cases[] = {
      {ENOSPC, "Out of paper"},     {ETIMEDOUT, "Device timeout"}, {EAGAIN, "Device timeout"},
      {EBUSY, "Device timeout"},    {EACCES, "Permission denied"}, {EPERM, "Permission denied"},
      {EROFS, "Permission denied"}, {ENXIO, "Device unavailable"}, {ENODEV, "Device unavailable"},
      {EIO, "Device I/O error"},    {EPIPE, "Device I/O error"},   {EFBIG, "Device I/O error"},
      {EBADF, "Device I/O error"},
  };
  const auto where = CallSite::current();
  for (const Case& c : cases) {
    DeviceLog case_log;
    case_log.write_results = {{2, 0}, {0, c.error}};
    PrinterChannel printer(std::make_unique<ScriptedDevice>(case_log));
    const auto failure = failure_of([&] { printer.printer_text("REPORT", true, where); });
    ASSERT_TRUE(failure.has_value()) << std::strerror(c.error);
    EXPECT_EQ(failure->kind(), RunFailure::Kind::Error);
    EXPECT_EQ(failure->message(), c.message) << std::strerror(c.error);
    EXPECT_EQ(failure->where().line(), where.line());
    EXPECT_EQ(case_log.received, "RE");
    EXPECT_EQ(case_log.writes, 2) << "a device error is not retried: " << std::strerror(c.error);
  }
}

TEST_F(PrinterChannelTest, ADeviceThatTakesNothingIsATimeout) {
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
    DeviceLog case_log;
    case_log.open_results = {c.error};
    PrinterChannel printer(std::make_unique<ScriptedDevice>(case_log));
    const auto failure = failure_of([&] { printer.printer_text("", true); });
    ASSERT_TRUE(failure.has_value()) << std::strerror(c.error);
    EXPECT_EQ(failure->kind(), RunFailure::Kind::Error);
    EXPECT_EQ(failure->message(), c.message) << std::strerror(c.error);
    EXPECT_FALSE(printer.is_open());
    EXPECT_EQ(case_log.writes, 0);
    EXPECT_EQ(case_log.opens, 1) << "only an interrupted open is repeated";
  }
}

TEST_F(PrinterChannelTest, AFailureNamesTheCallersLine) {
  log.open_results = {ENXIO};
  const auto line = __LINE__ + 1;
  const auto failure = failure_of([&] { channel.printer_text("A", true); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->where().line(), line);
  EXPECT_NE(std::string_view(failure->where().file_name()).find("printer_channel_test.cpp"),
            std::string_view::npos);
}

}  // namespace
}  // namespace varn
