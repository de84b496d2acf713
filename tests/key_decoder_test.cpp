/*
 * Pins down how terminal input bytes become the program's keys, and what terminfo contributes to
 * that. The tests build a decoder, mostly from a terminal name, and run tables of byte strings
 * through two checkers: one wants a single complete key that uses up its bytes, the other compares
 * status, key and bytes consumed for one decode call. A decode call is told whether more bytes may
 * follow, and that flag settles unfinished input such as a lone Esc. The caller keeps the rest of
 * a burst and hands it in again, so the consumed count matters as much as the key. One test calls
 * the terminfo reader directly and needs the installed entries for xterm-256color and linux.
 */
#include "console/keyboard/key_decoder.hpp"

#include <gtest/gtest.h>
#include <term.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/keyboard/terminfo_keys.hpp"

namespace varn {
namespace {

using Status = KeyDecoder::Decoded::Status;

// Shorthand that keeps the tables to one line a key; the text behind it is a NUL followed by the
// scan code, as the Alt key test spells out.
KeyText s(ScanCode code) { return scan_key(code); }

// Makes key bytes readable in a failure message: 0x21 to 0x7e stand as they are, the rest become
// \xNN. A blank counts among the rest and shows as \x20, so it cannot be overlooked at the end of
// a message.
std::string printable(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // Through unsigned char, because where char is signed a byte such as 0xe9 would be negative,
    // fail the range test for the wrong reason and print as ffffffe9.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x21 && b < 0x7f) {
      out += c;
    } else {
      // Room for the backslash, the x, two hex digits and the closing NUL, five characters in
      // total.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out;
}

// Decodes a whole burst of bytes, as the keyboard does once nothing more arrives.
std::vector<KeyText> keys_of(const KeyDecoder& decoder, std::string_view bytes,
                             int* ignored = nullptr) {
  std::vector<KeyText> keys;
  while (!bytes.empty()) {
    // With false the decoder has to settle what it holds, so NeedMore is a failure here; the loop
    // condition already keeps out empty input, the one case where NeedMore is still right.
    const auto d = decoder.decode(bytes, false);
    EXPECT_NE(d.status, Status::NeedMore) << printable(bytes);
    EXPECT_GT(d.consumed, 0U) << printable(bytes);
    // The EXPECT lines above record a failure but do not leave the loop. These two breaks do,
    // since a status without progress would otherwise repeat on the same bytes forever.
    if (d.status != Status::Key && d.status != Status::Ignored) break;
    if (d.consumed == 0) break;
    if (d.status == Status::Key) keys.push_back(d.key);
    if (d.status == Status::Ignored && ignored != nullptr) ++*ignored;
    bytes.remove_prefix(d.consumed);
  }
  return keys;
}

// The bytes are a view of a string literal, which must outlive the table. Built from a plain
// literal, the view ends at the first NUL.
struct KeyCase {
  std::string_view bytes;
  KeyText key;
};

// The term argument goes into the messages and nowhere else; the decoder was already built for its
// terminal. A wrong case does not stop the loop, so one run reports the whole table.
void expect_whole_keys(const KeyDecoder& decoder, const std::vector<KeyCase>& cases,
                       const char* term) {
  for (const KeyCase& c : cases) {
    // Complete as it stands: no waiting even while more may follow, all bytes used.
    const auto d = decoder.decode(c.bytes, true);
    EXPECT_EQ(d.status, Status::Key) << term << ": " << printable(c.bytes);
    EXPECT_EQ(d.key, c.key) << term << ": " << printable(c.bytes) << " gave " << printable(d.key);
    EXPECT_EQ(d.consumed, c.bytes.size()) << term << ": " << printable(c.bytes);
  }
}

// Keys every terminal shares, whatever its entry says.
const std::vector<KeyCase> common_keys = {
    {"a", "a"},
    {"P", "P"},
    {"p", "p"},
    {"7", "7"},
    {" ", " "},
    {"~", "~"},
    {"\x0d", "\x0d"},
    {"\x0a", "\x0d"},  // Enter, and LF from a terminal as Enter
    {"\x7f", "\x08"},
    {"\x08", "\x08"},  // Backspace either way
    {"\x03", "\x03"},
    {"\x09", "\x09"},
    {"\x01", "\x01"},
    {"\x1bq", s(ScanCode::AltQ)},
    {"\x1bp", s(ScanCode::AltP)},
    {"\x1bP", s(ScanCode::AltP)},
};

// Cursor keys, Home and End come as Esc O x in application mode and as Esc [ x in normal mode, and
// one decoder must take both. The Ctrl forms carry the modifier as a second parameter: 1;5D is
// Ctrl+Left, while plain D is Left.
TEST(KeyDecoder, Xterm256ColorKeysInBothKeypadModes) {
  const KeyDecoder decoder = KeyDecoder::for_terminal("xterm-256color");
  expect_whole_keys(decoder, common_keys, "xterm-256color");
  expect_whole_keys(decoder,
                    {
                        {"\x1bOP", s(ScanCode::F1)},
                        {"\x1bOQ", s(ScanCode::F2)},
                        {"\x1bOR", s(ScanCode::F3)},
                        {"\x1bOS", s(ScanCode::F4)},
                        {"\x1b[15~", s(ScanCode::F5)},
                        {"\x1b[17~", s(ScanCode::F6)},
                        {"\x1b[21~", s(ScanCode::F10)},
                        {"\x1b[23~", s(ScanCode::F11)},
                        {"\x1b[24~", s(ScanCode::F12)},
                        {"\x1bOA", s(ScanCode::Up)},
                        {"\x1b[A", s(ScanCode::Up)},
                        {"\x1bOB", s(ScanCode::Down)},
                        {"\x1b[B", s(ScanCode::Down)},
                        {"\x1bOC", s(ScanCode::Right)},
                        {"\x1b[C", s(ScanCode::Right)},
                        {"\x1bOD", s(ScanCode::Left)},
                        {"\x1b[D", s(ScanCode::Left)},
                        {"\x1bOH", s(ScanCode::Home)},
                        {"\x1b[H", s(ScanCode::Home)},
                        {"\x1bOF", s(ScanCode::End)},
                        {"\x1b[F", s(ScanCode::End)},
                        {"\x1b[2~", s(ScanCode::Insert)},
                        {"\x1b[3~", s(ScanCode::Delete)},
                        {"\x1b[5~", s(ScanCode::PageUp)},
                        {"\x1b[6~", s(ScanCode::PageDown)},
                        {"\x1b[1;5D", s(ScanCode::CtrlLeft)},
                        {"\x1b[1;5C", s(ScanCode::CtrlRight)},
                        {"\x1b[1;5F", s(ScanCode::CtrlEnd)},
                        {"\x1b[1;5H", s(ScanCode::CtrlHome)},
                        // The keypad in application mode types its own characters.
                        {"\x1bOM", "\x0d"},
                        {"\x1bOq", "1"},
                        {"\x1bOn", "."},
                        {"\x1bOm", "-"},
                    },
                    "xterm-256color");
}

// F1 to F5 have a second bracket here. By the usual rule for such sequences that bracket would
// already be the final byte, and the letter behind it would be typed as text; the check that four
// bytes are consumed catches this.
TEST(KeyDecoder, LinuxConsoleKeys) {
  const KeyDecoder decoder = KeyDecoder::for_terminal("linux");
  expect_whole_keys(decoder, common_keys, "linux");
  expect_whole_keys(decoder,
                    {
                        {"\x1b[[A", s(ScanCode::F1)},
                        {"\x1b[[B", s(ScanCode::F2)},
                        {"\x1b[[C", s(ScanCode::F3)},
                        {"\x1b[[D", s(ScanCode::F4)},
                        {"\x1b[[E", s(ScanCode::F5)},
                        {"\x1b[17~", s(ScanCode::F6)},
                        {"\x1b[24~", s(ScanCode::F12)},
                        {"\x1b[1~", s(ScanCode::Home)},
                        {"\x1b[4~", s(ScanCode::End)},
                        {"\x1b[A", s(ScanCode::Up)},
                        {"\x1b[D", s(ScanCode::Left)},
                        {"\x1b[2~", s(ScanCode::Insert)},
                        {"\x1b[3~", s(ScanCode::Delete)},
                        {"\x1b[6~", s(ScanCode::PageDown)},
                    },
                    "linux");
}

// Ctrl shows in the last byte rather than in a parameter: a small d after Esc O is Ctrl+Left where
// a capital D is Left, and 8^ is Ctrl+End where 8~ is End. Case and final byte therefore must not
// be folded together.
TEST(KeyDecoder, RxvtAndTmuxForms) {
  const KeyDecoder decoder = KeyDecoder::for_terminal("rxvt-unicode");
  expect_whole_keys(decoder,
                    {
                        {"\x1b[11~", s(ScanCode::F1)},
                        {"\x1b[7~", s(ScanCode::Home)},
                        {"\x1b[8~", s(ScanCode::End)},
                        {"\x1bOd", s(ScanCode::CtrlLeft)},
                        {"\x1bOc", s(ScanCode::CtrlRight)},
                        {"\x1b[8^", s(ScanCode::CtrlEnd)},
                        {"\x1b[7^", s(ScanCode::CtrlHome)},
                    },
                    "rxvt-unicode");
}

TEST(KeyDecoder, UnknownOrMissingTerminalFallsBackOnTheBuiltInForms) {
  // The cast gives the three list elements one type; a bare nullptr beside string literals would
  // leave the loop's list without a deducible type.
  for (const char* term : {static_cast<const char*>(nullptr), "", "no-such-terminal-here"}) {
    const char* name = term == nullptr ? "(null)" : term;
    const KeyDecoder decoder = KeyDecoder::for_terminal(term);
    expect_whole_keys(decoder, common_keys, name);
    // Forms of several terminals at once, three of them for F1, because nothing tells which one is
    // in use.
    expect_whole_keys(decoder,
                      {
                          {"\x1bOP", s(ScanCode::F1)},
                          {"\x1b[[A", s(ScanCode::F1)},
                          {"\x1b[11~", s(ScanCode::F1)},
                          {"\x1b[A", s(ScanCode::Up)},
                          {"\x1bOA", s(ScanCode::Up)},
                          {"\x1b[1~", s(ScanCode::Home)},
                          {"\x1b[H", s(ScanCode::Home)},
                          {"\x1b[4~", s(ScanCode::End)},
                          {"\x1b[1;5D", s(ScanCode::CtrlLeft)},
                          {"\x1b[3~", s(ScanCode::Delete)},
                      },
                      name);
  }
}

TEST(KeyDecoder, TerminfoEntryComesBeforeAltKeys) {
  // The VT52 sends bare Esc-letter pairs for its arrows and function keys.
  const KeyDecoder decoder = KeyDecoder::for_terminal("vt52");
  // Esc P is F1 here although it is Alt+P in the common keys, which is why that table is not run
  // for this terminal. Esc q is not taken by the entry and stays Alt+Q. The first literal is split
  // because A is a hex digit and would be read as part of the escape.
  expect_whole_keys(decoder,
                    {{"\x1b"
                      "A",
                      s(ScanCode::Up)},
                     {"\x1bP", s(ScanCode::F1)},
                     {"\x1bq", s(ScanCode::AltQ)}},
                    "vt52");
}

TEST(TerminfoKeys, ReadsTheEntryAndKeepsTheCurrentTerminal) {
  struct Case {
    const char* term;
    std::string sequence;
    KeyText key;
  };
  // Samples to be found among the bindings, not the full list, so further keys in an installed
  // entry do no harm.
  const Case cases[] = {
      {"xterm-256color", "\x1bOP", s(ScanCode::F1)},
      {"xterm-256color", "\x1bOH", s(ScanCode::Home)},
      {"xterm-256color", "\x1b[1;5D", s(ScanCode::CtrlLeft)},
      {"xterm-256color", "\x1bOM", "\x0d"},
      {"linux", "\x1b[[A", s(ScanCode::F1)},
      {"linux", "\x1b[1~", s(ScanCode::Home)},
      {"linux", "\x1b[4~", s(ScanCode::End)},
      {"linux", "\x1b[D", s(ScanCode::Left)},
  };
  for (const Case& c : cases) {
    const auto bindings = terminfo_key_bindings(c.term);
    bool found = false;
    // Sequence and key must match in the same binding; found apart in two bindings they would not
    // count.
    for (const auto& b : bindings) found = found || (b.sequence == c.sequence && b.key == c.key);
    EXPECT_TRUE(found) << c.term << ": " << printable(c.sequence);
  }
  EXPECT_TRUE(terminfo_key_bindings("no-such-terminal-here").empty());

  // Another part of the program set up its terminal; reading an entry leaves it so.
  TERMINAL* const before = set_curterm(nullptr);
  int status = 0;
  // The status pointer matters: without one, setupterm ends the process on an error instead of
  // returning it, and the assertion would never be reached.
  ASSERT_EQ(setupterm("xterm-256color", -1, &status), 0);
  TERMINAL* const ours = cur_term;
  // One entry other than the current one and one of the same name, so that neither path may
  // replace or free the terminal set up above.
  EXPECT_FALSE(terminfo_key_bindings("linux").empty());
  EXPECT_FALSE(terminfo_key_bindings("xterm-256color").empty());
  EXPECT_EQ(cur_term, ours);
  // An equal pointer does not prove the terminal's contents intact, so a capability is read
  // through it as well. Had the linux entry become current, Home would be Esc [ 1 ~ instead.
  const char* home = tigetstr("khome");
  ASSERT_NE(home, nullptr);
  EXPECT_STREQ(home, "\x1bOH");
  // From the inside out: set_curterm puts the former terminal back and returns the one set up
  // here, which is then freed. Freeing it first would leave cur_term pointing at released memory.
  del_curterm(set_curterm(before));
}

// One decode call and its full result. NeedMore goes with an empty key and 0 consumed, Ignored
// with an empty key and the number of bytes to drop.
struct StepCase {
  std::string_view bytes;
  bool more_may_follow;
  Status status;
  KeyText key;
  std::size_t consumed;
};

// Unlike the whole-key check, this one lets a case leave bytes over: consumed is compared with the
// table, not with the input's length.
void expect_steps(const KeyDecoder& decoder, const std::vector<StepCase>& cases) {
  for (const StepCase& c : cases) {
    const auto d = decoder.decode(c.bytes, c.more_may_follow);
    const std::string what =
        printable(c.bytes) + (c.more_may_follow ? " (more may follow)" : " (no more)");
    EXPECT_EQ(d.status, c.status) << what;
    EXPECT_EQ(d.key, c.key) << what << " gave " << printable(d.key);
    EXPECT_EQ(d.consumed, c.consumed) << what;
  }
}

TEST(KeyDecoder, LoneEscIsToldFromASequenceByTheTimeout) {
  const KeyDecoder decoder = KeyDecoder::for_terminal("xterm-256color");
  // The same bytes appear with both flags where the wait decides: Esc [ 1 ; 5 is kept while more
  // may follow, then dropped as one piece of 5 bytes. Where the next byte already rules out a
  // sequence, the answer comes at once and takes the Esc alone; in Esc Esc the second one stays,
  // as it may begin a key of its own.
  expect_steps(decoder, {
                            {"", true, Status::NeedMore, "", 0},
                            {"", false, Status::NeedMore, "", 0},
                            {"\x1b", true, Status::NeedMore, "", 0},
                            {"\x1b", false, Status::Key, "\x1b", 1},
                            {"\x1b[", true, Status::NeedMore, "", 0},
                            {"\x1b[", false, Status::Ignored, "", 2},
                            {"\x1b[1;5", true, Status::NeedMore, "", 0},
                            {"\x1b[1;5", false, Status::Ignored, "", 5},
                            {"\x1b[[", true, Status::NeedMore, "", 0},
                            {"\x1b[[", false, Status::Ignored, "", 3},
                            // Esc O starts the SS3 keys and is Alt+O as well.
                            {"\x1bO", true, Status::NeedMore, "", 0},
                            {"\x1bO", false, Status::Key, s(ScanCode::AltO), 2},
                            {"\x1bO\x0d", true, Status::Key, s(ScanCode::AltO), 2},
                            // A letter completes Alt+letter at once.
                            {"\x1bx", true, Status::Key, s(ScanCode::AltX), 2},
                            // Esc before something that cannot continue a sequence.
                            {"\x1b\x1b", true, Status::Key, "\x1b", 1},
                            {"\x1b\x0d", true, Status::Key, "\x1b", 1},
                            {"\x1b,", true, Status::Key, "\x1b", 1},
                            {"\x1b\xc3\xa9", true, Status::Key, "\x1b", 1},
                            // One key at a time out of a burst.
                            {"\x1b[A\x1b[B", true, Status::Key, s(ScanCode::Up), 3},
                            {"\x1bOPx", true, Status::Key, s(ScanCode::F1), 3},
                        });
}

TEST(KeyDecoder, UnknownSequenceIsOneIgnoredKey) {
  const KeyDecoder decoder = KeyDecoder::for_terminal("xterm-256color");
  // The length is the point: if Shift+Left lost just its Esc and bracket, the remaining 1;2D would
  // land in the entry as typed text. In the last case 3 bytes are dropped and the 0x03 is left to
  // be decoded as its own key.
  expect_steps(decoder, {
                            {"\x1b[Z", true, Status::Ignored, "", 3},     // Shift+Tab
                            {"\x1b[1;2D", true, Status::Ignored, "", 6},  // Shift+Left
                            {"\x1b[1;5A", true, Status::Ignored, "", 6},  // Ctrl+Up
                            {"\x1b[200~", true, Status::Ignored, "", 6},  // paste start
                            {"\x1b[99;99;99X", true, Status::Ignored, "", 11},
                            {"\x1b[I", true, Status::Ignored, "", 3},   // focus in
                            {"\x1bOa", true, Status::Ignored, "", 3},   // rxvt Ctrl+Up
                            {"\x1b[2$", true, Status::Ignored, "", 4},  // rxvt Shift+Ins
                            {"\x1b[[Z", true, Status::Ignored, "", 4},
                            {"\x1b[1;2", false, Status::Ignored, "", 5},
                            // A control byte inside breaks the sequence off before it.
                            {"\x1b[1\x03", true, Status::Ignored, "", 3},
                        });
  int ignored = 0;
  // Shift+Left, Shift+Tab and the two paste markers make the four ignored sequences; a, b, 5 and
  // the pasted 7 between the markers come through in order.
  const std::vector<KeyText> keys =
      keys_of(decoder, "\x1b[1;2Dab\x1b[Z5\x1b[200~7\x1b[201~", &ignored);
  EXPECT_EQ(keys, (std::vector<KeyText>{"a", "b", "5", "7"}));
  EXPECT_EQ(ignored, 4);
}

TEST(KeyDecoder, AltLettersAndDigitsGiveThePcScanCodes) {
  const KeyDecoder decoder = KeyDecoder::for_terminal("xterm-256color");
  struct Case {
    char letter;
    // The number written out rather than taken from ScanCode, so that the values themselves are
    // tested. It is an int since 129 to 131 do not fit a signed char; the comparison below narrows
    // it.
    int code;
  };
  const Case cases[] = {{'q', 16},  {'w', 17},  {'p', 25}, {'a', 30}, {'s', 31},
                        {'l', 38},  {'z', 44},  {'x', 45}, {'m', 50}, {'1', 120},
                        {'0', 129}, {'-', 130}, {'=', 131}};
  for (const Case& c : cases) {
    // Small and capital letter must give the same code, q and Q both 16. Digits and signs lie
    // below 'a' and are simply decoded twice.
    for (char form :
         {c.letter, static_cast<char>(c.letter >= 'a' ? c.letter - 'a' + 'A' : c.letter)}) {
      // Braces build the two characters Esc and form; with parentheses the string would be 27
      // copies of form.
      const auto d = decoder.decode(std::string{'\x1b', form}, true);
      EXPECT_EQ(d.status, Status::Key) << form;
      EXPECT_EQ(d.key, (KeyText{'\0', static_cast<char>(c.code)})) << form;
      EXPECT_EQ(d.consumed, 2U) << form;
    }
  }
}

TEST(KeyDecoder, Utf8CharactersAreOneKeyEach) {
  const KeyDecoder decoder = KeyDecoder::for_terminal("xterm-256color");
  // A character up to 0xff becomes its Latin-1 byte: c3 a9 gives 3 * 64 + 0x29 = 0xe9. One beyond
  // that is a single '?' that uses up its 2 to 4 bytes. Malformed input gives up one byte, so the
  // a after a stray 0xe9 is still read. The NUL case needs an explicit length, as the view would
  // otherwise be empty.
  expect_steps(decoder, {
                            {"\xc3\xa9", true, Status::Key, "\xe9", 2},  // é, Latin-1
                            {"\xc2\xa0", true, Status::Key, "\xa0", 2},  // no-break space
                            {"\xc3\xbf", true, Status::Key, "\xff", 2},  // ÿ
                            {"\xc2\xb5"
                             "5",
                             true, Status::Key, "\xb5", 2},                   // µ then 5
                            {"\xe2\x82\xac", true, Status::Key, "?", 3},      // € is beyond
                            {"\xf0\x9f\x98\x80", true, Status::Key, "?", 4},  // emoji
                            {"\xc2\x85", true, Status::Key, "?", 2},          // C1 control
                            // A character still arriving.
                            {"\xc3", true, Status::NeedMore, "", 0},
                            {"\xe2\x82", true, Status::NeedMore, "", 0},
                            {"\xf0\x9f\x98", true, Status::NeedMore, "", 0},
                            // Not UTF-8: the byte alone, as Latin-1 (C1 range as '?').
                            {"\xc3", false, Status::Key, "\xc3", 1},
                            {"\xe2\x82", false, Status::Key, "\xe2", 1},
                            {"\xe9"
                             "a",
                             true, Status::Key, "\xe9", 1},
                            {"\x80", true, Status::Key, "?", 1},
                            {"\xa3", true, Status::Key, "\xa3", 1},
                            {"\xff", true, Status::Key, "\xff", 1},
                            {"\xc0\xaf", true, Status::Key, "\xc0", 1},          // overlong
                            {"\xed\xa0\x80", true, Status::Key, "\xed", 1},      // surrogate
                            {"\xf4\x90\x80\x80", true, Status::Key, "\xf4", 1},  // past U+10FFFF
                            {std::string_view("\0", 1), true, Status::Ignored, "", 1},
                        });
  // Seven bytes, four keys: the three bytes of the euro sign leave one '?', and the digits on both
  // sides are untouched.
  EXPECT_EQ(keys_of(decoder,
                    "1\xc3\xa9\xe2\x82\xac"
                    "2"),
            (std::vector<KeyText>{"1", "\xe9", "?", "2"}));
}

TEST(KeyDecoder, ExplicitBindings) {
  const KeyDecoder decoder({{"\x1b[Q", s(ScanCode::F9)},
                            {"\x1b[Q", s(ScanCode::F10)},  // the first binding of a sequence wins
                            {"\x7f", s(ScanCode::F1)},     // not an escape sequence: dropped
                            {"", s(ScanCode::F2)}});
  // 0x7f stays Backspace although a binding names it, and Alt+Q works without being bound.
  expect_whole_keys(decoder,
                    {{"\x1b[Q", s(ScanCode::F9)}, {"\x7f", "\x08"}, {"\x1bq", s(ScanCode::AltQ)}},
                    "explicit");
  // Esc [ A is Up even for an unknown terminal name, but here it is ignored: a decoder made
  // straight from bindings does not know the built-in forms. The lone Esc shows that the empty
  // sequence in the list does not disturb decoding.
  expect_steps(decoder,
               {{"\x1b[A", true, Status::Ignored, "", 3}, {"\x1b", false, Status::Key, "\x1b", 1}});
}

}  // namespace
}  // namespace varn
