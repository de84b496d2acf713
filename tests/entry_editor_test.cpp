/*
 * Drives EntryEditor key by key and checks the text, cursor, insert mode, bell and screen that it
 * leaves. A Keys list turns literals into single characters and keeps special keys whole; feed
 * passes them to handle_key and expects Continue, so Enter and the break keys are handed over
 * directly. The first half looks at the editing alone, mostly through expect_edits. The second
 * half mostly starts from prompted_at and reads back the ScreenModel, on which the editor draws
 * from the cursor position it finds there.
 */
#include "console/keyboard/entry_editor.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "console/keyboard/key_text.hpp"

namespace varn {
namespace {

using Outcome = EntryEditor::Outcome;

const KeyText left = scan_key(ScanCode::Left);
const KeyText right = scan_key(ScanCode::Right);
const KeyText home = scan_key(ScanCode::Home);
const KeyText end = scan_key(ScanCode::End);
const KeyText ctrl_left = scan_key(ScanCode::CtrlLeft);
const KeyText ctrl_right = scan_key(ScanCode::CtrlRight);
const KeyText ctrl_end = scan_key(ScanCode::CtrlEnd);
const KeyText ins = scan_key(ScanCode::Insert);
const KeyText del = scan_key(ScanCode::Delete);
const KeyText bs(backspace_key);
const KeyText tab(1, tab_char);
const KeyText esc(escape_key);
const KeyText enter(enter_key);

// A key script: texts typed character by character (string literals), and single
// keys (key texts).
struct Keys {
  struct Item {
    // Implicit on purpose: a key list reads as {"450", left_key, "1"}.
    Item(const char* typed) : text(typed), is_typed(true) {}  // NOLINT(google-explicit-constructor)
    Item(const KeyText& key) : text(key), is_typed(false) {}  // NOLINT(google-explicit-constructor)
    std::string text;
    bool is_typed;
  };
  std::vector<KeyText> list;
  Keys(std::initializer_list<Item> items) {
    for (const Item& item : items) {
      // A key text goes in whole, since handle_key takes a key as one text; a literal is split so
      // that its characters arrive as keys of their own.
      if (!item.is_typed) {
        list.push_back(item.text);
        continue;
      }
      for (char c : item.text) list.emplace_back(1, c);
    }
  }
};

// Feeds the keys and says whether any of them asked for the bell.
bool feed(EntryEditor& editor, const std::vector<KeyText>& keys) {
  bool bell = false;
  for (const KeyText& k : keys) {
    EXPECT_EQ(editor.handle_key(k), Outcome::Continue);
    // take_bell stands before || so that it is called after each key; the other way round, a first
    // bell would stop the later calls.
    bell = editor.take_bell() || bell;
  }
  return bell;
}

// cursor is an offset into the text, from 0 to the text's length. insert and bell default to
// false, so a row that omits them also claims overwrite mode and silence: Del at the end and
// Backspace on nothing ask for no bell.
struct EditCase {
  const char* what;
  Keys keys;
  std::string text;
  std::size_t cursor;
  bool insert = false;
  bool bell = false;
};

void expect_edits(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    ScreenModel screen;
    EntryEditor editor(screen);
    const bool bell = feed(editor, c.keys.list);
    EXPECT_EQ(editor.text(), c.text) << c.what;
    EXPECT_EQ(editor.line().cursor, c.cursor) << c.what;
    EXPECT_EQ(editor.line().insert, c.insert) << c.what;
    EXPECT_EQ(bell, c.bell) << c.what;
  }
}

TEST(EntryEditor, CharactersOverwriteOrInsert) {
  expect_edits({
      {"typing appends", {"146.5"}, "146.5", 5},
      {"overwrite mode at the start", {"abc", home, "xy"}, "xyc", 2},
      {"insert mode", {"abc", home, ins, "xy"}, "xyabc", 2, true},
      {"Ins toggles back", {"abc", home, ins, ins, "x"}, "xbc", 1},
      {"overwrite past the end appends", {"ab", left, "xyz"}, "axyz", 4},
      {"Latin-1 characters", {"\xe9\xb5"}, "\xe9\xb5", 2},
      {"blank and tilde are characters", {" ~"}, " ~", 2},
  });
}

// Backspace takes the character left of the cursor, but at offset 0 the one under it, as Del does.
// Both leave insert mode on, unlike the cursor keys: after abc, Ins, Backspace and x the text is
// abx with insert still true.
TEST(EntryEditor, DeletingKeys) {
  expect_edits({
      {"Backspace deletes left", {"abc", bs}, "ab", 2},
      {"Backspace in the middle", {"abc", left, bs}, "ac", 1},
      {"Backspace at 0 deletes under the cursor", {"abc", home, bs}, "bc", 0},
      {"Backspace on nothing", {bs}, "", 0},
      {"Backspace keeps insert mode", {"abc", ins, bs, "x"}, "abx", 3, true},
      {"Del under the cursor", {"abc", home, del}, "bc", 0},
      {"Del at the end", {"abc", del}, "abc", 3},
      {"Del keeps insert mode", {"abc", home, ins, del, "x"}, "xbc", 1, true},
      {"Ctrl+End deletes to the end", {"abcdef", home, right, right, ctrl_end}, "ab", 2},
      {"Esc deletes everything", {"abc", left, esc}, "", 0},
      {"typing after Esc", {"abc", esc, "9"}, "9", 1},
  });
}

// Right at the end is an edit and not just a movement: it appends a blank to ab and puts the
// cursor at 3. It therefore also meets the length limit.
TEST(EntryEditor, CursorKeys) {
  expect_edits({
      {"Left", {"abc", left}, "abc", 2},
      {"Left at 0 stays", {"a", home, left}, "a", 0},
      {"Right inside", {"abc", home, right}, "abc", 1},
      {"Right at the end adds a blank", {"ab", right}, "ab ", 3},
      {"Home", {"abc", home}, "abc", 0},
      {"End", {"abc", home, end}, "abc", 3},
  });
}

TEST(EntryEditor, CursorMovementEscCtrlEndAndEnterEndInsertMode) {
  for (const KeyText& key : {left, right, home, end, ctrl_left, ctrl_right, ctrl_end, esc, enter}) {
    ScreenModel screen;
    EntryEditor editor(screen);
    feed(editor, Keys{"ab", left, ins}.list);
    ASSERT_TRUE(editor.line().insert);
    // Called directly and not through feed, as Enter returns Done, which feed would report as an
    // error.
    editor.handle_key(key);
    EXPECT_FALSE(editor.line().insert) << "scan code " << static_cast<int>(key.back());
  }
}

// A point, sign or blank ends a word. Ctrl+Left from inside a word goes to its start (offset 9 to
// 7), and Ctrl+Right with no further word goes to the end of the text. Were the Latin-1 character
// not a letter, its case would stop at 2 instead of 4.
TEST(EntryEditor, WordsAreRunsOfDigitsAndLetters) {
  // "146.5  abc": words at 0 ("146"), 4 ("5") and 7 ("abc").
  expect_edits({
      {"Ctrl+Left from the end", {"146.5  abc", ctrl_left}, "146.5  abc", 7},
      {"Ctrl+Left twice", {"146.5  abc", ctrl_left, ctrl_left}, "146.5  abc", 4},
      {"Ctrl+Left three times", {"146.5  abc", ctrl_left, ctrl_left, ctrl_left}, "146.5  abc", 0},
      {"Ctrl+Left at 0", {"146.5  abc", home, ctrl_left}, "146.5  abc", 0},
      {"Ctrl+Left inside a word", {"146.5  abc", left, ctrl_left}, "146.5  abc", 7},
      {"Ctrl+Right from 0", {"146.5  abc", home, ctrl_right}, "146.5  abc", 4},
      {"Ctrl+Right twice", {"146.5  abc", home, ctrl_right, ctrl_right}, "146.5  abc", 7},
      {"Ctrl+Right past the last word",
       {"146.5  abc", home, ctrl_right, ctrl_right, ctrl_right},
       "146.5  abc",
       10},
      {"Ctrl+Right from a blank",
       {"146.5  abc", home, right, right, right, right, right, ctrl_right},
       "146.5  abc",
       7},
      {"Latin-1 letters are letters", {"a\xe9z b", home, ctrl_right}, "a\xe9z b", 4},
      {"sign and point separate", {"-12E+3", ctrl_left}, "-12E+3", 5},
  });
}

// Stops lie 8 positions apart. From offset 1 the key writes 7 blanks: in overwrite mode they
// replace b to h and leave ij, while in insert mode blanks push the text right. On a stop it goes
// a full 8 further.
TEST(EntryEditor, TabPadsToTheNextStopAsIfTyped) {
  expect_edits({
      {"from 0", {tab}, std::string(8, ' '), 8},
      {"from 3", {"abc", tab}, "abc     ", 8},
      {"from a stop", {"abcdefgh", tab}, "abcdefgh" + std::string(8, ' '), 16},
      {"overwrites", {"abcdefghij", home, tab}, "        ij", 8},
      {"inserts", {"ab", home, ins, tab}, "        ab", 8, true},
      {"stop counted in entry positions", {"abcdefghij", home, right, tab}, "a       ij", 8},
  });
}

TEST(EntryEditor, KeysWithoutUseChangeNothing) {
  for (const ScanCode code :
       {ScanCode::F1, ScanCode::F10, ScanCode::F12, ScanCode::Up, ScanCode::Down, ScanCode::PageUp,
        ScanCode::PageDown, ScanCode::CtrlHome, ScanCode::AltP}) {
    ScreenModel screen;
    EntryEditor editor(screen);
    feed(editor, Keys{"ab", left, ins}.list);
    EXPECT_EQ(editor.handle_key(scan_key(code)), Outcome::Continue);
    EXPECT_TRUE(editor.take_bell()) << "scan code " << static_cast<int>(code);
    EXPECT_EQ(editor.text(), "ab");
    EXPECT_EQ(editor.line().cursor, 1U);
    EXPECT_TRUE(editor.line().insert);
  }
  // Control characters and an empty key are ignored in silence, while the scan keys above ask for
  // the bell. The message tests for the empty key first, as key[0] may not be read there.
  for (const std::string_view key : {"\x01", "\x0a", "\x1f", "\x07", ""}) {
    ScreenModel screen;
    EntryEditor editor(screen);
    feed(editor, Keys{"ab"}.list);
    EXPECT_EQ(editor.handle_key(key), Outcome::Continue);
    EXPECT_FALSE(editor.take_bell()) << static_cast<int>(key.empty() ? -1 : key[0]);
    EXPECT_EQ(editor.text(), "ab");
  }
}

// The cursor is at 0 when the last key comes, yet the text stays 12: neither ending cuts it at the
// cursor.
TEST(EntryEditor, EnterEndsAndCtrlCOrCtrlBreakBreaks) {
  struct Case {
    KeyText key;
    Outcome outcome;
  };
  for (const Case& c : {Case{enter, Outcome::Done}, Case{KeyText(ctrl_c_key), Outcome::Break},
                        Case{KeyText(ctrl_break_key), Outcome::Break}}) {
    ScreenModel screen;
    EntryEditor editor(screen);
    feed(editor, Keys{"12", home}.list);
    EXPECT_EQ(editor.handle_key(c.key), c.outcome);
    EXPECT_EQ(editor.text(), "12");
  }
}

TEST(EntryEditor, TextIsAtMost255Characters) {
  ScreenModel screen;
  EntryEditor editor(screen);
  EXPECT_FALSE(feed(editor, std::vector<KeyText>(255, "x")));
  ASSERT_EQ(editor.text().size(), 255U);

  // What counts is growth beyond 255, not the key: overwriting at the start keeps the length and
  // is silent, while inserting the same y rings. Backspace makes room for one character, so y fits
  // and z does not.
  struct Case {
    const char* what;
    std::vector<KeyText> keys;
    bool bell;
    std::size_t size_after;
  };
  // Each case runs on a copy of the full entry.
  const Case cases[] = {
      {"one more character", {"y"}, true, 255},
      {"Right at the end", {right}, true, 255},
      {"Tab at the end", {tab}, true, 255},
      {"inserting", {home, ins, "y"}, true, 255},
      {"overwriting inside", {home, "y"}, false, 255},
      {"one more after Backspace", {bs, "y"}, false, 255},
      {"and no second one", {bs, "y", "z"}, true, 255},
  };
  for (const Case& c : cases) {
    EntryEditor copy = editor;
    EXPECT_EQ(feed(copy, c.keys), c.bell) << c.what;
    EXPECT_EQ(copy.text().size(), c.size_after) << c.what;
  }

  // A Tab with room for fewer blanks than it needs places those and sounds the bell.
  ScreenModel other;
  EntryEditor near_full(other);
  feed(near_full, std::vector<KeyText>(250, "x"));
  // From offset 250 the next stop is 256, six blanks away, and 255 - 250 leaves room for five.
  EXPECT_TRUE(feed(near_full, {tab}));
  EXPECT_EQ(near_full.text(), std::string(250, 'x') + "     ");
}

// ---- Drawing -------------------------------------------------------------------

std::string row(const ScreenModel& screen, int r) { return std::string(screen.row_text(r)); }

// Row text has the full 80 columns, so the expected text is filled with blanks; a comparison then
// also shows leftovers to the right of it.
std::string padded(std::string text) {
  text.resize(ScreenModel::columns, ' ');
  return text;
}

// Rows and columns count from 1. Column 81 means pending: the last character went to column 80 and
// the cursor has not yet moved to the next row.
struct Cursor {
  int row, column;
  bool operator==(const Cursor&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Cursor& c) {
  return out << c.row << "," << c.column;
}
Cursor cursor_of(const ScreenModel& screen) {
  return {screen.cursor_row(), screen.cursor_column()};
}

// The screen as a prompt "? " written at (row, column) leaves it.
ScreenModel prompted_at(int r, int column) {
  // Row 25 gets its text first, so that tests can see whether scrolling touches it. The checks are
  // EXPECT because a failing ASSERT returns without a value, which a function that returns a
  // ScreenModel does not allow.
  ScreenModel screen;
  EXPECT_TRUE(screen.locate(25, 1));
  screen.write_item("status line");
  EXPECT_TRUE(screen.locate(r, column));
  screen.write_item("? ");
  return screen;
}

TEST(EntryEditor, DrawsEveryChangeInPlace) {
  ScreenModel screen = prompted_at(10, 1);
  EntryEditor editor(screen);
  struct Step {
    Keys keys;
    std::string row10;
    Cursor cursor;
  };
  // The steps build on one another with a single editor, so their order matters. The entry starts
  // in column 3, so offset 3, reached by Left twice, shows in column 6. Trailing blanks show that
  // a shorter text wipes the cells it gave up.
  const Step steps[] = {
      {{"146.5"}, "? 146.5", {10, 8}},    {{left, left}, "? 146.5", {10, 6}},
      {{del}, "? 1465 ", {10, 6}},  // the deleted character leaves a blank at the end
      {{ins, "."}, "? 146.5", {10, 7}},   {{home, bs}, "? 46.5 ", {10, 3}},
      {{end, right}, "? 46.5 ", {10, 8}}, {{ctrl_left, ctrl_end}, "? 46.  ", {10, 6}},
      {{esc}, "?      ", {10, 3}},
  };
  for (const Step& s : steps) {
    feed(editor, s.keys.list);
    EXPECT_EQ(row(screen, 10), padded(s.row10)) << "after " << editor.text();
    EXPECT_EQ(cursor_of(screen), s.cursor) << "after " << editor.text();
  }
}

TEST(EntryEditor, TextWrapsAtTheRowEnd) {
  ScreenModel screen = prompted_at(5, 75);  // the entry begins in column 77
  EntryEditor editor(screen);
  feed(editor, Keys{"0123456789"}.list);
  EXPECT_EQ(row(screen, 5).substr(74), "? 0123");
  EXPECT_EQ(row(screen, 6), padded("456789"));
  EXPECT_EQ(cursor_of(screen), (Cursor{6, 7}));

  feed(editor, Keys{home, ins, "ab"}.list);  // shifts the text over the row end
  EXPECT_EQ(row(screen, 5).substr(74), "? ab01");
  EXPECT_EQ(row(screen, 6), padded("23456789"));
  EXPECT_EQ(cursor_of(screen), (Cursor{5, 79}));

  // The cursor is now at offset 4 with text beyond it, so it shows on row 6, column 1, and not as
  // pending on row 5.
  feed(editor, Keys{right, right}.list);  // onto the first cell of the next row
  EXPECT_EQ(cursor_of(screen), (Cursor{6, 1}));

  feed(editor, Keys{home, del, del, del}.list);  // and back again
  EXPECT_EQ(row(screen, 5).substr(74), "? 1234");
  EXPECT_EQ(row(screen, 6), padded("56789"));
  EXPECT_EQ(screen.scroll_count(), 0U);
}

TEST(EntryEditor, TextPastRow24ScrollsTheTextAreaButNotRow25) {
  ScreenModel screen = prompted_at(24, 70);  // the entry begins in column 72
  ASSERT_TRUE(screen.locate(23, 1));
  screen.write_item("row 23");
  ASSERT_TRUE(screen.locate(24, 72));
  EntryEditor editor(screen);

  feed(editor, Keys{"abcdefghi"}.list);  // fills row 24 to column 80
  EXPECT_EQ(screen.scroll_count(), 0U);
  EXPECT_EQ(cursor_of(screen), (Cursor{24, 81}));  // pending: shown on column 80

  // The j needs a cell that is not there, so rows 1 to 24 move up by one, the prompt with them;
  // filling column 80 alone did not scroll.
  feed(editor, Keys{"jk"}.list);
  EXPECT_EQ(screen.scroll_count(), 1U);
  EXPECT_EQ(row(screen, 22), padded("row 23"));
  EXPECT_EQ(row(screen, 23).substr(69), "? abcdefghi");
  EXPECT_EQ(row(screen, 24), padded("jk"));
  EXPECT_EQ(row(screen, 25), padded("status line"));
  EXPECT_EQ(cursor_of(screen), (Cursor{24, 3}));

  // Editing at the start follows the entry to its new row; no further scroll.
  feed(editor, Keys{home, del}.list);
  EXPECT_EQ(row(screen, 23).substr(69), "? bcdefghij");
  EXPECT_EQ(row(screen, 24), padded("k"));
  EXPECT_EQ(cursor_of(screen), (Cursor{23, 72}));
  feed(editor, Keys{ins, "a"}.list);
  EXPECT_EQ(row(screen, 24), padded("jk"));
  feed(editor, Keys{esc}.list);
  EXPECT_EQ(row(screen, 23).substr(69), "?" + std::string(10, ' '));
  EXPECT_EQ(row(screen, 24), padded(""));
  EXPECT_EQ(cursor_of(screen), (Cursor{23, 72}));
  EXPECT_EQ(screen.scroll_count(), 1U);
  EXPECT_EQ(row(screen, 25), padded("status line"));

  // A long entry scrolls once per row it runs onto.
  feed(editor, std::vector<KeyText>(170, "x"));
  // Nine characters fit on the entry's first row, leaving 161 for three more: 80, 80 and 1. Row 24
  // is free for one of them, so two scrolls are added to the first.
  EXPECT_EQ(screen.scroll_count(), 3U);
  EXPECT_EQ(row(screen, 21).substr(69), "? xxxxxxxxx");
  EXPECT_EQ(row(screen, 22), std::string(80, 'x'));
  EXPECT_EQ(row(screen, 23), std::string(80, 'x'));
  EXPECT_EQ(row(screen, 24), padded(std::string(1, 'x')));
  EXPECT_EQ(row(screen, 25), padded("status line"));
}

TEST(EntryEditor, BreakAndEnterLeaveTheCursorRightAfterTheText) {
  struct Case {
    const char* what;
    int prompt_column;
    Keys keys;
    KeyText last;
    Cursor after;
  };
  // Ten characters from column 71 end exactly in column 80, so the cursor stays pending in 81.
  // From column 77 four fit and six go on in row 11, which puts the cursor in its column 7.
  const Case cases[] = {
      {"break, cursor inside", 1, {"146.5", home}, KeyText(ctrl_c_key), {10, 8}},
      {"break over a row end", 75, {"0123456789", home}, KeyText(ctrl_break_key), {11, 7}},
      // The last character in column 80: the next text goes to the next row.
      {"break at column 80", 69, {"0123456789", left, left}, KeyText(ctrl_c_key), {10, 81}},
      {"enter at column 80", 69, {"0123456789", home}, enter, {10, 81}},
      {"enter on an empty entry", 1, {}, enter, {10, 3}},
  };
  for (const Case& c : cases) {
    ScreenModel screen = prompted_at(10, c.prompt_column);
    EntryEditor editor(screen);
    feed(editor, c.keys.list);
    editor.handle_key(c.last);
    EXPECT_EQ(cursor_of(screen), c.after) << c.what;
  }

  // The break end writes its text there: after the entry, never over it.
  ScreenModel screen = prompted_at(10, 71);
  EntryEditor editor(screen);
  feed(editor, Keys{"0123456789", home}.list);
  ASSERT_EQ(editor.handle_key(ctrl_c_key), Outcome::Break);
  screen.write_item("*Break*");
  EXPECT_EQ(row(screen, 10).substr(70), "? 01234567");
  EXPECT_EQ(row(screen, 11), padded("89*Break*"));
}

TEST(EntryEditor, EntryBegunAtThePendingColumn) {
  ScreenModel screen = prompted_at(5, 79);  // "? " ends in column 80
  ASSERT_EQ(cursor_of(screen), (Cursor{5, 81}));
  {
    EntryEditor editor(screen);
    EXPECT_EQ(editor.handle_key(enter), Outcome::Done);
    EXPECT_EQ(cursor_of(screen), (Cursor{5, 81}));
  }
  EntryEditor editor(screen);
  feed(editor, Keys{"12"}.list);
  EXPECT_EQ(row(screen, 6), padded("12"));
  feed(editor, Keys{home}.list);
  EXPECT_EQ(cursor_of(screen), (Cursor{6, 1}));
  feed(editor, Keys{esc}.list);
  editor.handle_key(ctrl_c_key);
  // With text in the entry, its first cell was the first of row 6. Once Esc has emptied it, the
  // break puts the cursor back to pending behind the prompt.
  EXPECT_EQ(cursor_of(screen), (Cursor{5, 81}));
}

TEST(EntryEditor, EntryBegunAtTheEndOfRow24) {
  ScreenModel screen = prompted_at(24, 79);
  EntryEditor editor(screen);
  EXPECT_EQ(cursor_of(screen), (Cursor{24, 81}));
  feed(editor, Keys{"7"}.list);
  EXPECT_EQ(screen.scroll_count(), 1U);
  EXPECT_EQ(row(screen, 23).substr(78), "? ");
  EXPECT_EQ(row(screen, 24), padded("7"));
  feed(editor, Keys{bs}.list);
  EXPECT_EQ(cursor_of(screen), (Cursor{24, 1}));
  editor.handle_key(enter);
  // The prompt moved up with the scroll, and the end of the emptied entry follows it: column 81 of
  // row 23, not of row 24.
  EXPECT_EQ(cursor_of(screen), (Cursor{23, 81}));
}

TEST(EntryEditor, EntryBegunOnRow25ContinuesOnRow24) {
  ScreenModel screen;
  ASSERT_TRUE(screen.locate(24, 1));
  screen.write_item("row 24");
  ASSERT_TRUE(screen.locate(25, 75));
  screen.write_item("? ");
  EntryEditor editor(screen);
  feed(editor, Keys{"0123456789"}.list);
  // The row after 25 is 24: the text area scrolls once, its old row 24 moves to 23, and the
  // remaining six characters take the free row, while row 25 keeps the prompt.
  EXPECT_EQ(row(screen, 25).substr(74), "? 0123");
  EXPECT_EQ(row(screen, 23), padded("row 24"));
  EXPECT_EQ(row(screen, 24), padded("456789"));
  EXPECT_EQ(cursor_of(screen), (Cursor{24, 7}));
  feed(editor, Keys{home, del}.list);
  EXPECT_EQ(row(screen, 25).substr(74), "? 1234");
  EXPECT_EQ(row(screen, 24), padded("56789"));
  EXPECT_EQ(cursor_of(screen), (Cursor{25, 77}));
  EXPECT_EQ(screen.scroll_count(), 1U);
}

TEST(EntryEditor, UndrawnEntryOnlyEditsTheText) {
  ScreenModel screen = prompted_at(24, 70);
  const ScreenModel before = screen;
  EntryEditor editor(screen, EntryEditor::Drawing::Off);
  const std::string hundred(100, 'x');
  // From row 24, column 72, a hundred characters would wrap and scroll if drawn. c_str() picks the
  // constructor for typed text, so they arrive as single keys; Del then takes one x, leaving 99.
  feed(editor, Keys{hundred.c_str(), home, ins, "12", del}.list);
  EXPECT_EQ(editor.handle_key(ctrl_c_key), Outcome::Break);
  EXPECT_EQ(editor.text(), "12" + std::string(99, 'x'));
  for (int r = 1; r <= ScreenModel::rows; ++r)
    EXPECT_EQ(row(screen, r), row(before, r)) << "row " << r;
  EXPECT_EQ(cursor_of(screen), cursor_of(before));
  EXPECT_EQ(screen.scroll_count(), 0U);
}

}  // namespace
}  // namespace varn
