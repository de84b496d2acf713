/*
 * Drives the Linux printer device through a printer channel against real files, FIFOs, sockets,
 * /dev/full and pseudo-terminals. Constructing a channel reports no failure; the first print opens
 * the device, and that is where an unusable path shows up. Regular files are read back through a
 * separate stream, while terminal output is collected at the master side of a pseudo-terminal
 * whose slave side the device opens as its printer. Calls that could block run on a second thread
 * with a time limit, so that a hang becomes a failed test. The last test covers how the
 * environment variable chooses the device.
 */
#include "console/printer/linux_printer_device.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "console/printer/printer_channel.hpp"
#include "console/printer/printer_choice.hpp"
#include "console/printer/printer_line_settings.hpp"
#include "console/run_failure.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;

// With create_file true a missing regular file is made on opening; with false, as for the default
// device, a missing path is a failure.
PrinterChannel channel_on(const fs::path& path, bool create_file = true) {
  return PrinterChannel(std::make_unique<LinuxPrinterDevice>(path.string(), create_file));
}

// Binary mode keeps CR LF as written. A file that does not exist reads as an empty string, so an
// empty result alone does not prove that the file is there.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LinuxPrinterDeviceTest : public ::testing::Test {
 protected:
  ScratchDir scratch_{"varn-printer"};
  // Initialised from scratch_, so it has to stay declared after it.
  const fs::path dir = scratch_.path();
};

TEST_F(LinuxPrinterDeviceTest, AFileIsAppendedToAndEarlierPrintoutsStay) {
  const fs::path file = dir / "printout.txt";
  // The temporary stream closes at the end of this statement, so the earlier text is in the file
  // before the channel opens it.
  std::ofstream(file, std::ios::binary) << "EARLIER\r\n";
  {
    // The inner scope ends the first channel, as the end of a run would, before the second one
    // opens the same file.
    PrinterChannel printer = channel_on(file);
    printer.printer_text("REPORT", true);
    EXPECT_EQ(contents(file), "EARLIER\r\nREPORT\r\n") << "on the file when the call returns";
  }
  PrinterChannel next_run = channel_on(file);
  next_run.printer_text("NEXT", true);
  EXPECT_EQ(contents(file), "EARLIER\r\nREPORT\r\nNEXT\r\n");
}

TEST_F(LinuxPrinterDeviceTest, AMissingFileIsCreatedUnderTheUmask) {
  const fs::path file = dir / "new.txt";
  // The umask belongs to the whole process and counts when the file is created, which happens
  // during the print. It is therefore put back after printing and before any assertion that could
  // leave the test early.
  const mode_t saved = ::umask(027);
  PrinterChannel printer = channel_on(file);
  printer.printer_text("A", true);
  ::umask(saved);
  EXPECT_EQ(contents(file), "A\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // Masking with 0777 drops the file type bits. A file created with 0666 under a umask of 027
  // keeps 0640: the group loses writing and others lose everything.
  EXPECT_EQ(info.st_mode & 0777U, 0640U);
}

// Prints one report of a text line and an empty line, so each report shows in the file as its text
// followed by two line ends.
void print_report(PrinterChannel& printer, const std::string& text) {
  printer.begin_report();
  printer.printer_text(text, true);
  printer.printer_text("", true);
  printer.end_report();
}

TEST_F(LinuxPrinterDeviceTest, AReportFollowsThePathWhenTheFileWasDeletedOrReplaced) {
  const fs::path file = dir / "printout.txt";
  const fs::path moved = dir / "moved.txt";
  PrinterChannel printer = channel_on(file);
  print_report(printer, "FIRST");

  // Removing the name leaves the channel's open descriptor on a file without a name. A report
  // written there would be lost, so the path has to be looked at again for each report.
  fs::remove(file);
  print_report(printer, "SECOND");
  EXPECT_EQ(contents(file), "SECOND\r\n\r\n") << "a deleted file is created anew";

  std::ofstream(dir / "other.txt", std::ios::binary) << "OTHER\r\n";
  // After this rename a descriptor opened earlier still leads to moved.txt, so the check of that
  // file further down catches a report sent to the old one.
  fs::rename(file, moved);
  fs::rename(dir / "other.txt", file);
  print_report(printer, "THIRD");
  EXPECT_EQ(contents(file), "OTHER\r\nTHIRD\r\n\r\n") << "the file renamed over it gets the report";
  EXPECT_EQ(contents(moved), "SECOND\r\n\r\n");

  print_report(printer, "FOURTH");
  EXPECT_EQ(contents(file), "OTHER\r\nTHIRD\r\n\r\nFOURTH\r\n\r\n") << "and keeps it open";
}

TEST_F(LinuxPrinterDeviceTest, AReportIsHandedToTheFileWhenItEnds) {
  const fs::path file = dir / "printout.txt";
  PrinterChannel printer = channel_on(file);
  printer.begin_report();
  // Between begin_report and end_report the items are held back, so no half-printed report appears
  // in the file.
  printer.printer_text("HEADER", true);
  EXPECT_EQ(contents(file), "") << "nothing of the report before its end";
  printer.printer_text("LAST", true);
  printer.end_report();
  EXPECT_EQ(contents(file), "HEADER\r\nLAST\r\n");
  // The second argument says whether a line end follows the text; with false the item must still
  // reach the file at once.
  printer.printer_text("LOOSE", false);
  EXPECT_EQ(contents(file), "HEADER\r\nLAST\r\nLOOSE") << "an item outside a report at once";
}

TEST_F(LinuxPrinterDeviceTest, WhatIsNoPrinterIsUnavailableAndNothingIsCreated) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening the read end without blocking succeeds even though there is no writer yet. With this
  // reader present, opening for writing would succeed too, so the refusal has to come from the
  // kind of file and not from a failed open.
  const int fifo_reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo_reader, 0);
  const fs::path socket_path = dir / "socket";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts out zeroed and the copy leaves its last byte alone, so the path stays
  // terminated.
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  // Binding is what creates the socket file at the path.
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  struct Case {
    const char* name;
    fs::path path;
    bool create_file;
  };
  const Case cases[] = {
      {"a path whose directory is missing", dir / "missing" / "printer", true},
      {"the default device when it is missing", dir / "lp0", false},
      {"a directory", dir, true},
      {"a FIFO with a reader", fifo, true},
      {"a socket", socket_path, true},
  };
  for (const Case& c : cases) {
    PrinterChannel printer = channel_on(c.path, c.create_file);
    // The channel above was built without complaint; the failure belongs to this first print,
    // which has to open the path.
    const auto failure = failure_of([&] { printer.printer_text("A", true); });
    ASSERT_TRUE(failure.has_value()) << c.name;
    EXPECT_EQ(failure->kind(), RunFailure::Kind::Error) << c.name;
    EXPECT_EQ(failure->message(), "Device unavailable") << c.name;
    EXPECT_FALSE(printer.is_open()) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir / "lp0"));
  char byte = 0;
  // An empty FIFO gives 0 when no writer has it open and -1 when one does, since the reader does
  // not block; a byte that had been written would give 1.
  EXPECT_LE(::read(fifo_reader, &byte, 1), 0) << "nothing went into the FIFO";
  ::close(fifo_reader);
  ::close(listener);
}

TEST_F(LinuxPrinterDeviceTest, AFifoWithoutAReaderIsRefusedWithoutBlocking) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A blocking open for writing waits until a reader comes, which here would be forever, so the
  // attempt runs on its own thread and the test can stop waiting.
  auto attempt = std::async(std::launch::async, [&] {
    PrinterChannel printer = channel_on(fifo);
    return failure_of([&] { printer.printer_text("A", true); });
  });
  if (attempt.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // A writer blocked in its open is released by a reader; then report the hang.
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The writer must be finished before the test returns, because a future from std::async waits
    // for its thread when it is destroyed.
    attempt.wait();
    ::close(release);
    FAIL() << "opening a FIFO blocked";
  }
  const auto failure = attempt.get();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->message(), "Device unavailable");
}

// Linux opens /dev/full normally but fails every write to it with "no space left", the error that
// the printer reports as being out of paper.
TEST_F(LinuxPrinterDeviceTest, TheFullDeviceIsOutOfPaper) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  PrinterChannel printer = channel_on("/dev/full");
  const auto failure = failure_of([&] { printer.printer_text("REPORT", true); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->kind(), RunFailure::Kind::Error);
  EXPECT_EQ(failure->message(), "Out of paper");
}

// A pseudo-terminal's slave side stands in for a character-device printer; its line
// settings are made raw, as a printer's would be, so the bytes reach the master
// side unchanged.
class PseudoTerminalPrinter : public ::testing::Test {
 protected:
  // The slave side can be opened only after grantpt and unlockpt, so the order matters. O_NOCTTY
  // keeps the terminal from becoming the controlling one of the test process.
  void SetUp() override {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0) << std::strerror(errno);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // ptsname returns a buffer that a later call may overwrite, so the name is copied into a
    // string at once.
    slave_name = ::ptsname(master);
    // Held open by the test so that the master side keeps its data after the channel
    // has closed its own descriptor.
    slave = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios settings{};
    ASSERT_EQ(::tcgetattr(slave, &settings), 0);
    ::cfmakeraw(&settings);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &settings), 0);
  }
  // Runs even when an assertion in SetUp failed, so a descriptor that was not opened is still -1
  // and is skipped.
  void TearDown() override {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }

  // What has arrived at the master side, waiting at most a moment for each byte.
  std::string arrived(std::size_t expected_size) const {
    std::string bytes;
    char buffer[512];
    while (bytes.size() < expected_size) {
      pollfd ready{master, POLLIN, 0};
      if (::poll(&ready, 1, 2000) <= 0) break;
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  }

  int master = -1;
  int slave = -1;
  std::string slave_name;
};

TEST_F(PseudoTerminalPrinter, BytesArriveWithCrLfAndTheLineEndAfterColumn80) {
  struct stat info {};
  ASSERT_EQ(::stat(slave_name.c_str(), &info), 0);
  ASSERT_TRUE(S_ISCHR(info.st_mode));

  PrinterChannel printer = channel_on(slave_name);
  // Exactly 80 characters fill the line, so the channel ends it by itself; the line end asked for
  // with the text then comes out as an empty line.
  const std::string line(80, '-');
  printer.printer_text("TX 450.0125", true);
  printer.printer_text(line, true);
  printer.printer_text("OPEN N", false);
  printer.printer_text(" 9 ", true);
  const std::string expected = "TX 450.0125\r\n" + line + "\r\n\r\nOPEN N 9 \r\n";
  EXPECT_EQ(arrived(expected.size()), expected);
}

TEST_F(PseudoTerminalPrinter, TwoReportsInOneRunGoToTheSameOpenDevice) {
  PrinterChannel printer = channel_on(slave_name);
  const std::string empty_lines = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  printer.printer_text("FIRST", true);
  for (int i = 0; i < 7; ++i) printer.printer_text("", true);
  // Locked, the slave side refuses every new open: the second report can only go
  // through the handle the first one opened.
  int lock = 1;
  ASSERT_EQ(::ioctl(master, TIOCSPTLCK, &lock), 0);
  // A channel that closed and reopened the device between texts would fail here, because the lock
  // is already set.
  printer.printer_text("SECOND", true);
  for (int i = 0; i < 7; ++i) printer.printer_text("", true);
  const std::string expected = "FIRST\r\n" + empty_lines + "SECOND\r\n" + empty_lines;
  EXPECT_EQ(arrived(expected.size()), expected);
  EXPECT_TRUE(printer.is_open());
}

// A terminal line as it comes, output processing on (CR LF would become CR CR LF).
class CookedTerminalPrinter : public PseudoTerminalPrinter {
 protected:
  // The base has to run first, since it opens the slave side. Only output processing is switched
  // back on; the input and local flags stay raw.
  void SetUp() override {
    PseudoTerminalPrinter::SetUp();
    termios settings{};
    ASSERT_EQ(::tcgetattr(slave, &settings), 0);
    settings.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &settings), 0);
  }
  // Settings belong to the terminal and not to a descriptor, so reading them through the test's
  // own slave descriptor shows what the channel has changed.
  termios now() const {
    termios settings{};
    ::tcgetattr(slave, &settings);
    return settings;
  }
};

TEST_F(CookedTerminalPrinter, ATerminalGetsRawOutputForTheRunAndItsSettingsBack) {
  // Taken before the first print, because opening the device is what changes the settings.
  const termios before = now();
  PrinterChannel printer = channel_on(slave_name);
  printer.printer_text("OPEN N 9", true);
  // Eight characters and CR LF make 10 bytes. With output processing left on, the LF would become
  // CR LF and an extra CR would arrive.
  EXPECT_EQ(arrived(10), "OPEN N 9\r\n");
  const termios during = now();
  EXPECT_EQ(during.c_oflag & OPOST, 0U) << "raw output while the printer is open";
  EXPECT_EQ(during.c_lflag, before.c_lflag) << "nothing but the output processing changes";
  EXPECT_EQ(during.c_iflag, before.c_iflag);
  EXPECT_EQ(::cfgetospeed(&during), ::cfgetospeed(&before));

  // What a signal handler does on the way out.
  restore_printer_lines();
  // Output processing is back although the printer is still open, since a signal handler cannot
  // wait for an orderly close.
  EXPECT_NE(now().c_oflag & OPOST, 0U);

  // Closing after the settings were already given back must leave them as they were before the
  // run.
  printer.close_printer();
  const termios after = now();
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  restore_printer_lines();  // nothing taken is left: this changes nothing
  EXPECT_EQ(now().c_oflag, before.c_oflag);
}

// A terminal whose output is stopped takes no byte: the channel waits on it, never
// blocks in write(2), and ends with "Device timeout" when the time is up.
TEST_F(PseudoTerminalPrinter, AStoppedTerminalIsATimeout) {
  // Stopped through the test's own descriptor, the output halts for the whole terminal, including
  // the descriptor the channel opens later.
  ASSERT_EQ(::tcflow(slave, TCOOFF), 0);
  PrinterChannel printer(std::make_unique<LinuxPrinterDevice>(slave_name, false),
                         std::chrono::milliseconds(200));
  auto attempt = std::async(std::launch::async, [&] {
    return failure_of([&] {
      // Each line is 13 characters and CR LF, so the loop offers 30000 bytes in all; a buffer that
      // still takes the first few does not let the test end without a timeout.
      for (int i = 0; i < 2000; ++i) printer.printer_text("    OPEN N 9 ", true);
    });
  });
  if (attempt.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ::tcflow(slave, TCOON);
    // Output is running again, but a blocked writer may also need room, so the master side is
    // drained and thrown away until the thread ends.
    while (attempt.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
      (void)arrived(1 << 20);
    FAIL() << "the write blocked";
  }
  const auto failure = attempt.get();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->message(), "Device timeout");
  EXPECT_EQ(failure->detail(), "printer " + slave_name +
                                   ": took no byte for 200 ms (VARN_PRINTER chooses the printer)");
  ::tcflow(slave, TCOON);
}

TEST(PrinterPath, TheVariableNamesTheDeviceAndUnsetOrEmptyMeansLp0) {
  const char* saved = std::getenv("VARN_PRINTER");
  // The value is copied because changing the environment may invalidate the pointer from getenv.
  // An empty optional means the variable was unset, which differs from set but empty when it is
  // restored.
  const std::optional<std::string> restore =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  struct Case {
    const char* value;  // nullptr: unset
    const char* path;
  };
  // The value is taken literally as a name: the semicolon and blanks stay part of the path. The
  // prefix counts only at the very start, so ./cups:desk is an ordinary file path.
  const Case cases[] = {{nullptr, "/dev/lp0"},
                        {"", "/dev/lp0"},
                        {"/tmp/report; rm -rf x", "/tmp/report; rm -rf x"},
                        {"cups:desk", "cups:desk"},  // a queue of the print service
                        {"cups:", "cups:"},          // its default destination
                        {"./cups:desk", "./cups:desk"}};
  for (const Case& c : cases) {
    if (c.value == nullptr) {
      ::unsetenv("VARN_PRINTER");
    } else {
      ::setenv("VARN_PRINTER", c.value, 1);
    }
    // Nothing is printed here, so the device is only asked for its name and these paths need not
    // exist.
    const auto device = printer_from_environment();
    EXPECT_EQ(device->name(), c.path);
    const bool service = std::string_view(c.path).substr(0, 5) == "cups:";
    // A null cast means that the device is not a LinuxPrinterDevice, which must hold exactly for
    // the names beginning with cups:, the bare prefix included.
    EXPECT_EQ(dynamic_cast<LinuxPrinterDevice*>(device.get()) == nullptr, service) << c.path;
  }
  if (restore) {
    ::setenv("VARN_PRINTER", restore->c_str(), 1);
  } else {
    ::unsetenv("VARN_PRINTER");
  }
}

}  // namespace
}  // namespace varn
