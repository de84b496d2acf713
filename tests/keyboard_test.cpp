#include "console/keyboard/keyboard.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console/keyboard/key_decoder.hpp"
#include "console/keyboard/key_text.hpp"

namespace varn {
namespace {

// Input as a pipe or as a regular (memory) file, filled before the keyboard reads.
class Input {
 public:
  enum class Kind { Pipe, File };
  Input(Kind kind, const std::string& bytes) {
    if (kind == Kind::Pipe) {
      int ends[2];
      EXPECT_EQ(pipe(ends), 0);
      read_ = ends[0];
      write_ = ends[1];
      EXPECT_EQ(write(write_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    } else {
      read_ = memfd_create("keyboard-input", MFD_CLOEXEC);
      EXPECT_EQ(write(read_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      EXPECT_EQ(lseek(read_, 0, SEEK_SET), 0);
    }
  }
  ~Input() {
    if (read_ >= 0) close(read_);
    if (write_ >= 0) close(write_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  [[nodiscard]] int fd() const { return read_; }
  void add(const std::string& bytes) const {
    EXPECT_EQ(write(write_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void end() {
    if (write_ >= 0) close(write_);
    write_ = -1;
  }
  // What a second reader of the same input (a script after the program) still gets.
  [[nodiscard]] std::string rest() {
    end();
    std::string out;
    char buffer[64];
    ssize_t n;
    while ((n = read(read_, buffer, sizeof buffer)) > 0)
      out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

// Keys until the end of input, for an entry or for key waits; "<end>" closes.
std::vector<std::string> all_keys(Keyboard& keyboard, bool for_entry) {
  std::vector<std::string> keys;
  for (int i = 0; i < 50; ++i) {
    const Keyboard::Event e = keyboard.wait(for_entry);
    if (e.kind == Keyboard::Event::Kind::EndOfInput) {
      keys.emplace_back("<end>");
      break;
    }
    keys.push_back(e.key);
  }
  return keys;
}

using Keys = std::vector<std::string>;

TEST(RedirectedKeyboard, EveryLineEndEndsAnEntryAndCrLfIsOneLineEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    bool for_entry;
    Keys keys;
  };
  const std::vector<Case> cases = {
      {"CR", "1\r2\r", true, {"1", "\r", "2", "\r", "<end>"}},
      {"LF", "1\n2\n", true, {"1", "\r", "2", "\r", "<end>"}},
      {"CR LF", "1\r\n2\r\n", true, {"1", "\r", "2", "\r", "<end>"}},
      {"CR LF then an empty line", "1\r\n\r\n", true, {"1", "\r", "\r", "<end>"}},
      {"LF CR is two line ends", "1\n\r", true, {"1", "\r", "\r", "<end>"}},
      {"key waits: a bare LF is the key of its code", "\nP", false, {"\n", "P", "<end>"}},
      {"key waits: the LF of CR LF is no key", "\r\nP", false, {"\r", "P", "<end>"}},
      {"bytes beyond ASCII and Ctrl+C are keys of their code",
       "\xE9\x03",
       false,
       {"\xE9", "\x03", "<end>"}},
      {"a NUL is no key", std::string("a\0b", 3), false, {"a", "b", "<end>"}},
  };
  for (const Case& c : cases) {
    for (Input::Kind kind : {Input::Kind::Pipe, Input::Kind::File}) {
      Input input(kind, c.bytes);
      input.end();
      Keyboard keyboard(input.fd(), std::nullopt);
      EXPECT_EQ(all_keys(keyboard, c.for_entry), c.keys)
          << c.name << (kind == Input::Kind::Pipe ? " (pipe)" : " (file)");
    }
  }
}

// Reading stops right after the entry's line end: a script that shares the input
// reads on from there. A file is read ahead and its offset put back; there the LF
// of a CR LF goes with the entry. A pipe cannot be looked ahead without waiting for
// its writer, so there the LF stays.
TEST(RedirectedKeyboard, ReadsNoFurtherThanTheEntry) {
  struct Case {
    Input::Kind kind;
    std::string bytes;
    std::string rest;
  };
  for (const Case& c :
       {Case{Input::Kind::File, "5\r\nrest", "rest"}, Case{Input::Kind::File, "5\rrest", "rest"},
        Case{Input::Kind::File, "5\nrest", "rest"}, Case{Input::Kind::Pipe, "5\nrest", "rest"},
        Case{Input::Kind::Pipe, "5\rrest", "rest"},
        Case{Input::Kind::Pipe, "5\r\nrest", "\nrest"}}) {
    Input input(c.kind, c.bytes);
    Keyboard keyboard(input.fd(), std::nullopt);
    EXPECT_EQ(keyboard.wait(true).key, "5");
    EXPECT_EQ(keyboard.wait(true).key, "\r");
    keyboard.put_back_unread();
    EXPECT_EQ(input.rest(), c.rest) << (c.kind == Input::Kind::Pipe ? "pipe " : "file ") << c.bytes;
  }
}

// A file is read a block at a time; its offset goes back to the first byte not
// used when the keyboard is done with it, also from the middle of a later block.
TEST(RedirectedKeyboard, FileIsReadInBlocksAndTheRestPutBack) {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += "12\n";
  Input input(Input::Kind::File, bytes + "rest");
  {
    Keyboard keyboard(input.fd(), std::nullopt);
    for (int i = 0; i < 3000; ++i) {
      ASSERT_EQ(keyboard.wait(true).key, "1") << "entry " << i;
      ASSERT_EQ(keyboard.wait(true).key, "2");
      ASSERT_EQ(keyboard.wait(true).key, "\r");
      if (i == 0) {
        EXPECT_GT(lseek(input.fd(), 0, SEEK_CUR), 3) << "read ahead, not byte by byte";
      }
    }
  }  // the destructor puts the rest back
  EXPECT_EQ(input.rest(), "rest");
}

TEST(RedirectedKeyboard, PollNeverWaits) {
  Input input(Input::Kind::Pipe, "");
  Keyboard keyboard(input.fd(), std::nullopt);
  EXPECT_EQ(keyboard.poll().kind, Keyboard::Event::Kind::NoKey) << "an open, empty pipe";
  input.add("\r\n");
  EXPECT_EQ(keyboard.poll().key, "\r");
  EXPECT_EQ(keyboard.poll().kind, Keyboard::Event::Kind::NoKey)
      << "the LF of the pair, then nothing";
  input.end();
  EXPECT_EQ(keyboard.poll().kind, Keyboard::Event::Kind::EndOfInput);
}

// ---- Keys from a terminal (a pipe stands in for it) ----------------------------

TEST(TerminalKeyboard, SequencesTypeAheadAndTheEscTimeout) {
  Input input(Input::Kind::Pipe, "ab\x1b[D\x1b[2~\x1b");
  Keyboard keyboard(input.fd(), KeyDecoder::for_terminal("xterm-256color"));
  EXPECT_EQ(keyboard.wait(false).key, "a");
  EXPECT_EQ(keyboard.poll().key, "b") << "typed ahead, kept";
  EXPECT_EQ(keyboard.poll().key, scan_key(ScanCode::Left));
  EXPECT_EQ(keyboard.wait(true).key, scan_key(ScanCode::Insert));
  EXPECT_EQ(keyboard.poll().kind, Keyboard::Event::Kind::NoKey)
      << "a lone Esc is not yet the Esc key";
  // wait() sleeps in poll(2) for the rest of the timeout, then takes the Esc alone.
  EXPECT_EQ(keyboard.wait(false).key, "\x1b");
}

TEST(TerminalKeyboard, SequenceSplitAcrossReadsIsOneKey) {
  Input input(Input::Kind::Pipe, "\x1b[");
  Keyboard keyboard(input.fd(), KeyDecoder::for_terminal("xterm-256color"));
  EXPECT_EQ(keyboard.poll().kind, Keyboard::Event::Kind::NoKey);
  input.add("1;5D");
  EXPECT_EQ(keyboard.wait(false).key, scan_key(ScanCode::CtrlLeft));
}

TEST(TerminalKeyboard, BytesThatCameLateButAreThereBelongToTheKey) {
  Input input(Input::Kind::Pipe, "\x1b[");
  Keyboard keyboard(input.fd(), KeyDecoder::for_terminal("xterm-256color"));
  EXPECT_EQ(keyboard.poll().kind, Keyboard::Event::Kind::NoKey);
  std::this_thread::sleep_for(Keyboard::escape_timeout + std::chrono::milliseconds(20));
  input.add("1;5D");
  EXPECT_EQ(keyboard.poll().key, scan_key(ScanCode::CtrlLeft));
  EXPECT_EQ(keyboard.poll().kind, Keyboard::Event::Kind::NoKey);
}

TEST(TerminalKeyboard, PollTakesALoneEscOnceItsTimeHasPassed) {
  Input input(Input::Kind::Pipe, "\x1b");
  Keyboard keyboard(input.fd(), KeyDecoder::for_terminal("xterm-256color"));
  EXPECT_EQ(keyboard.poll().kind, Keyboard::Event::Kind::NoKey);
  std::this_thread::sleep_for(Keyboard::escape_timeout + std::chrono::milliseconds(20));
  EXPECT_EQ(keyboard.poll().key, "\x1b");
}

TEST(TerminalKeyboard, DiscardDropsTypeAheadAndEndOfInputEndsTheWait) {
  Input input(Input::Kind::Pipe, "xyz");
  Keyboard keyboard(input.fd(), KeyDecoder::for_terminal("xterm-256color"));
  EXPECT_EQ(keyboard.wait(false).key, "x");
  keyboard.discard_typeahead();
  EXPECT_EQ(keyboard.poll().kind, Keyboard::Event::Kind::NoKey);
  input.add("q");
  input.end();
  EXPECT_EQ(keyboard.wait(false).key, "q");
  EXPECT_EQ(keyboard.wait(false).kind, Keyboard::Event::Kind::EndOfInput);
}

TEST(TerminalKeyboard, WakeDescriptorEndsAWait) {
  Input input(Input::Kind::Pipe, "");
  int wake[2];
  ASSERT_EQ(pipe(wake), 0);
  Keyboard keyboard(input.fd(), KeyDecoder::for_terminal("xterm-256color"), wake[0]);
  ASSERT_EQ(write(wake[1], "w", 1), 1);
  EXPECT_EQ(keyboard.wait(false).kind, Keyboard::Event::Kind::Woken);
  close(wake[0]);
  close(wake[1]);
}

}  // namespace
}  // namespace varn
