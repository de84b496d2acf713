/*
 * Checks that the bytes a TerminalMirror sends make a terminal show what the ScreenModel holds.
 * The broad test drives the model with pseudo-random operations, passes each update's bytes to a
 * small emulator and compares text, cursor position and cursor visibility. The later tests compare
 * the bytes themselves for single changes, where an equal picture could still be reached by a
 * wasteful or risky route. A mirror remembers what it has already sent and its first update clears
 * the screen, so many tests discard one update before the one they examine.
 */
#include "console/screen/terminal_mirror.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen/screen_model.hpp"
#include "console/screen/terminal_caps.hpp"

namespace varn {
namespace {

// ---------------------------------------------------------------------------
// A small terminal emulator as the oracle: it understands the xterm sequences of
// TerminalCaps::xterm() and behaves as xterm does at the right margin (am, and
// xenl's delayed wrap unless switched off), so a mirror that lets the terminal
// wrap or scroll on its own shows up as a different screen.

class MiniTerminal {
 public:
  // The scroll region starts as the whole screen. The cells form one string, row after row, so
  // scrolling is an erase and an insert of one row's width.
  MiniTerminal(int columns, int rows, bool delayed_wrap)
      : columns_(columns),
        rows_(rows),
        delayed_wrap_(delayed_wrap),
        bottom_(rows),
        cells_(static_cast<std::size_t>(columns * rows), ' ') {}

  // Screen state, including a pending wrap, carries over between calls, but a half-read escape
  // sequence does not: each call must bring whole sequences.
  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        // escape returns the index of the sequence's last byte; the loop's own increment then
        // steps past it.
        i = escape(bytes, i);
      } else if (b == '\n') {
        // The column stays as it is, since a bare line feed implies no carriage return.
        pending_ = false;
        line_feed();
      } else if (b == '\a') {
        ++bells_;
      } else if (b == 0xC2 || b == 0xC3) {
        // Two-byte UTF-8 for U+0080 to U+00FF: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A raw Latin-1
        // 0xC2 or 0xC3 would be misread as a lead byte, so the mirror under test must send UTF-8.
        put(static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(bytes[++i]) & 0x3F)));
      } else {
        ASSERT_GE(b, 0x20) << "control byte sent as text";
        put(static_cast<char>(b));
      }
    }
  }

  // Rows count from 1 and come back at full terminal width, trailing blanks included.
  [[nodiscard]] std::string row_text(int row) const {
    return cells_.substr(static_cast<std::size_t>((row - 1) * columns_),
                         static_cast<std::size_t>(columns_));
  }
  [[nodiscard]] int row() const { return row_; }
  [[nodiscard]] int column() const { return column_; }
  [[nodiscard]] bool cursor_visible() const { return cursor_visible_; }
  [[nodiscard]] int scrolled_whole_screen() const { return whole_screen_scrolls_; }

 private:
  // Takes the index of the ESC byte. Any byte after the bracket that is neither a digit nor ";"
  // counts as the final one, so a sequence with a space before its last letter, such as a cursor
  // style, is reported as unexpected.
  std::size_t escape(const std::string& bytes, std::size_t i) {
    ++i;
    if (bytes[i] == '=' || bytes[i] == '>') return i;
    EXPECT_EQ(bytes[i], '[');
    ++i;
    const bool private_mode = bytes[i] == '?';
    if (private_mode) ++i;
    // Begins with one zero so that p[0] exists even without parameters; "5;10H" ends up as {5,
    // 10}.
    std::vector<int> params{0};
    for (; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c >= '0' && c <= '9') {
        params.back() = params.back() * 10 + (c - '0');
      } else if (c == ';') {
        params.push_back(0);
      } else {
        final_byte(c, private_mode, params);
        return i;
      }
    }
    ADD_FAILURE() << "unterminated escape";
    return i;
  }

  void final_byte(char c, bool private_mode, const std::vector<int>& p) {
    // A missing or zero parameter takes the default, so a bare "H" goes to row 1, column 1.
    auto param = [&](std::size_t k, int fallback) {
      return k < p.size() && p[k] != 0 ? p[k] : fallback;
    };
    // Every bracket sequence drops a pending wrap here, even one that only shows or hides the
    // cursor, so the next character overwrites the last column instead of wrapping.
    pending_ = false;
    if (private_mode) {
      // Mode 25 is cursor visibility and mode 7 is automatic margins; other private modes, such as
      // the keypad's mode 1 in the start bytes, are accepted without effect.
      if (p[0] == 25) cursor_visible_ = c == 'h';
      if (p[0] == 7) margins_ = c == 'h';
      return;
    }
    switch (c) {
      case 'H':
        row_ = param(0, 1);
        column_ = param(1, 1);
        break;
      case 'J':
        EXPECT_EQ(p[0], 2);
        // Clearing leaves the cursor where it was, so the mirror has to send the home sequence as
        // well.
        std::fill(cells_.begin(), cells_.end(), ' ');
        break;
      case 'r':
        top_ = param(0, 1);
        bottom_ = param(1, rows_);
        // Setting a region also homes the cursor, as xterm does; a mirror that forgot to address
        // it again would write in the wrong place.
        row_ = 1;
        column_ = 1;
        break;
      default:
        ADD_FAILURE() << "unexpected sequence ending in " << c;
    }
  }

  void put(char c) {
    // With 80 columns, the 80th character leaves the cursor on column 80 with the wrap pending;
    // only the 81st moves to column 1 of the next row, scrolling if need be.
    if (pending_) {
      pending_ = false;
      column_ = 1;
      line_feed();
    }
    cells_[static_cast<std::size_t>((row_ - 1) * columns_ + column_ - 1)] = c;
    if (column_ < columns_) {
      ++column_;
    } else if (margins_ && delayed_wrap_) {
      // With margins off neither branch is taken: the cursor stays on the last column and a
      // further character overwrites that cell. With immediate wrap the cursor moves on at once,
      // which on the bottom row scrolls the screen.
      pending_ = true;
    } else if (margins_) {
      column_ = 1;
      line_feed();
    }
  }

  void line_feed() {
    // Only the region's bottom row scrolls. With region 1 to 24 on a 25-row screen, a line feed on
    // row 25 does nothing.
    if (row_ != bottom_) {
      if (row_ < rows_) ++row_;
      return;
    }
    if (top_ == 1 && bottom_ == rows_) ++whole_screen_scrolls_;
    const auto width = static_cast<std::size_t>(columns_);
    // For region 1 to 24 at 80 columns, the erase at 0 moves row 25 up to offset 1840; the blank
    // row inserted at 1840 pushes it back to 1920, so it is unchanged.
    cells_.erase(static_cast<std::size_t>(top_ - 1) * width, width);
    cells_.insert(static_cast<std::size_t>(bottom_ - 1) * width, width, ' ');
  }

  int columns_, rows_;
  bool delayed_wrap_;
  int top_ = 1, bottom_;
  std::string cells_;
  int row_ = 1, column_ = 1;
  bool pending_ = false;
  bool margins_ = true;
  bool cursor_visible_ = true;
  int bells_ = 0;
  int whole_screen_scrolls_ = 0;
};

TerminalCaps immediate_wrap_caps(bool with_margin_switch) {
  TerminalCaps caps = TerminalCaps::xterm();
  caps.delayed_wrap = false;
  // Empty strings stand for a terminal that cannot switch its automatic margins off.
  if (!with_margin_switch) caps.margins_off = caps.margins_on = "";
  return caps;
}

// A deterministic stream of screen operations: every edge the mirror must follow
// (pending column, scrolls on rows 24 and 25, clears between scrolls, long items).
class Operations {
 public:
  explicit Operations(std::uint32_t seed) : state_(seed) {}
  void apply_one(ScreenModel& screen) {
    // Four of the ten outcomes write short text, while a clear comes up in only about one step in
    // sixty, so content builds up and scrolls between clears.
    switch (next(10)) {
      case 0:
        (void)screen.locate(1 + next(25), 1 + next(80));
        break;
      case 1:
        screen.end_line();
        break;
      case 2:
        if (next(6) == 0) screen.clear();
        break;
      case 3:
        // 70 to 99 characters, so an item may be longer than the 80-column row.
        screen.write_item(std::string(static_cast<std::size_t>(70 + next(30)),
                                      static_cast<char>('a' + next(26))));
        break;
      case 4:
        screen.set_cursor_visible(next(2) == 0);
        break;
      // Aims at the bottom right corner, columns 70 to 80 of rows 24 and 25, where wrapping and
      // scrolling meet.
      case 5:
        (void)screen.locate(24 + next(2), 70 + next(11));
        break;
      default:
        // 0 to 11 characters from 0xA0 to 0xFF, so empty items and the two-byte UTF-8 path are
        // covered too.
        screen.write_item(
            std::string(static_cast<std::size_t>(next(12)), static_cast<char>(0xA0 + next(96))));
    }
  }

 private:
  // Gives 0 to bound - 1; bound must be positive. Unsigned overflow wraps by definition, and the
  // low eight bits are dropped because they repeat soonest in such a generator.
  int next(int bound) {
    state_ = state_ * 1664525U + 1013904223U;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(bound));
  }
  std::uint32_t state_;
};

// caps tells the mirror how the terminal wraps and delayed_wrap tells the emulator; the two must
// agree, or the test compares against the wrong kind of terminal.
struct Oracle {
  const char* name;
  TerminalCaps caps;
  int columns, rows;
  bool delayed_wrap;
};

TEST(TerminalMirror, TerminalShowsExactlyTheModelAfterEveryUpdate) {
  for (const Oracle& o :
       {Oracle{"xterm 80x25", TerminalCaps::xterm(), 80, 25, true},
        Oracle{"xterm 100x30", TerminalCaps::xterm(), 100, 30, true},
        Oracle{"xterm 80x24", TerminalCaps::xterm(), 80, 24, true},
        Oracle{"immediate wrap 80x25", immediate_wrap_caps(true), 80, 25, false}}) {
    for (std::uint32_t seed : {1U, 2U, 3U}) {
      ScreenModel screen;
      TerminalMirror mirror(o.caps, o.columns, o.rows, true);
      MiniTerminal terminal(o.columns, o.rows, o.delayed_wrap);
      // Fed before any update because, for the immediate-wrap case, these bytes switch the
      // automatic margins off.
      std::string start = mirror.start_bytes(true);
      terminal.feed(start);
      Operations ops(seed);
      for (int step = 0; step < 400; ++step) {
        // Several operations per update, so that one update carries several scrolls.
        for (int k = 0; k <= step % 4; ++k) ops.apply_one(screen);
        std::string bytes;
        mirror.update(screen, bytes);
        terminal.feed(bytes);
        // The model has 25 rows; on the 24-row terminal its last row has no place and is left out
        // of the comparison.
        const int shown_rows = std::min(o.rows, 25);
        for (int row = 1; row <= shown_rows; ++row) {
          ASSERT_EQ(terminal.row_text(row).substr(0, 80), screen.row_text(row))
              << o.name << " seed " << seed << " step " << step << " row " << row;
        }
        // A model cursor on row 25 is expected on row 24 of the 24-row terminal.
        ASSERT_EQ(terminal.row(), std::min(screen.cursor_row(), shown_rows))
            << o.name << " step " << step;
        // The model's column reaches 81 when a full row leaves its wrap pending; a terminal cursor
        // can only stand on 80.
        ASSERT_EQ(terminal.column(), std::min(screen.cursor_column(), 80))
            << o.name << " step " << step;
        ASSERT_EQ(terminal.cursor_visible(), screen.cursor_visible()) << o.name << " step " << step;
        // On 24 rows the region 1 to 24 is the whole screen, so its ordinary scrolls would be
        // counted here.
        if (o.rows >= 25) {
          ASSERT_EQ(terminal.scrolled_whole_screen(), 0) << o.name << ": row 25 must never scroll";
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The bytes themselves for a few changes, where their form matters.

std::string update(TerminalMirror& mirror, const ScreenModel& screen) {
  std::string bytes;
  mirror.update(screen, bytes);
  return bytes;
}

TEST(TerminalMirror, BytesForTypicalChanges) {
  ScreenModel screen;
  TerminalMirror mirror(TerminalCaps::xterm(), 80, 25, true);
  screen.write_item("AB");
  // The cursor already stands after "AB", so no move follows the text; the hide sequence comes
  // last because the model's cursor starts out hidden.
  EXPECT_EQ(update(mirror, screen), "\x1b[H\x1b[2JAB\x1b[?25l") << "first update clears";
  EXPECT_EQ(update(mirror, screen), "") << "nothing changed, nothing sent";

  ASSERT_TRUE(screen.locate(5, 10));
  screen.write_item("x");
  EXPECT_EQ(update(mirror, screen), "\x1b[5;10Hx");

  ASSERT_TRUE(screen.locate(5, 14));
  screen.write_item("y");
  // After "x" the cursor is on column 11, so three blanks reach column 14, shorter than the seven
  // bytes of an address.
  EXPECT_EQ(update(mirror, screen), "   y") << "a short gap is rewritten, not jumped";

  ASSERT_TRUE(screen.locate(5, 40));
  screen.write_item("w");
  // From column 15 to 40 would take 25 blanks, so here the address is the shorter way.
  EXPECT_EQ(update(mirror, screen), "\x1b[5;40Hw");

  screen.set_cursor_visible(true);
  EXPECT_EQ(update(mirror, screen), "\x1b[?25h") << "cursor already in place";
}

TEST(TerminalMirror, ScrollUsesTheRegionAndLeavesRow25Alone) {
  ScreenModel screen;
  TerminalMirror mirror(TerminalCaps::xterm(), 80, 25, true);
  ASSERT_TRUE(screen.locate(25, 1));
  screen.write_item("status");
  ASSERT_TRUE(screen.locate(24, 1));
  (void)update(mirror, screen);

  screen.end_line();
  // The region keeps row 25 out of the scroll. As each region change homes the cursor, it is
  // addressed twice: to row 24 for the line feed, and back to the model's position afterwards.
  EXPECT_EQ(update(mirror, screen), "\x1b[1;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;1H");

  for (int i = 0; i < 30; ++i) screen.end_line();
  const std::string many = update(mirror, screen);
  // After 24 line feeds every row of the region is blank, so 30 scrolls are sent as 24.
  EXPECT_EQ(many, "\x1b[1;24r\x1b[24;1H" + std::string(24, '\n') + "\x1b[1;25r\x1b[24;1H")
      << "more scrolls than rows: one region's worth";
}

TEST(TerminalMirror, ClearAfterScrollsSendsOnlyTheClear) {
  ScreenModel screen;
  TerminalMirror mirror(TerminalCaps::xterm(), 80, 25, true);
  (void)update(mirror, screen);
  ASSERT_TRUE(screen.locate(24, 1));
  screen.end_line();
  screen.clear();
  screen.write_item("hi");
  // The clear wipes whatever the earlier scroll would have moved, so no region or line feed is
  // sent.
  EXPECT_EQ(update(mirror, screen), "\x1b[H\x1b[2Jhi");
}

TEST(TerminalMirror, PendingColumnShowsOnColumn80) {
  ScreenModel screen;
  TerminalMirror mirror(TerminalCaps::xterm(), 80, 25, true);
  (void)update(mirror, screen);
  screen.write_item(std::string(80, 'z'));
  ASSERT_EQ(screen.cursor_column(), 81);
  // The explicit move puts the visible cursor on column 80 and ends the terminal's own pending
  // wrap.
  EXPECT_EQ(update(mirror, screen), std::string(80, 'z') + "\x1b[1;80H");
}

TEST(TerminalMirror, LastCellOfAnImmediateWrapTerminal) {
  struct Case {
    const char* name;
    bool margin_switch;
    const char* start;
    bool cell_drawn;
  };
  // Where margins can be switched off, the corner cell is drawn. Where they cannot, drawing row
  // 25, column 80 would wrap at once and scroll the screen, so the cell is left out.
  for (const Case& c :
       {Case{"with rmam", true, "\x1b[?7l", true}, Case{"without rmam", false, "", false}}) {
    ScreenModel screen;
    TerminalMirror mirror(immediate_wrap_caps(c.margin_switch), 80, 25, true);
    EXPECT_EQ(mirror.start_bytes(false), c.start) << c.name;
    (void)update(mirror, screen);
    ASSERT_TRUE(screen.locate(25, 80));
    screen.write_char('Q');
    const std::string bytes = update(mirror, screen);
    EXPECT_EQ(bytes.find('Q') != std::string::npos, c.cell_drawn) << c.name;
  }
}

TEST(TerminalMirror, CellsAreLatin1) {
  struct Case {
    char cell;
    bool utf8;
    std::string shown;
  };
  // Control codes become "?" in either encoding: sent raw, 0x07 would ring the bell and 0x9B can
  // open a control sequence on an 8-bit terminal.
  for (const Case& c :
       {Case{'\xE9', true, "\xC3\xA9"}, Case{'\xA0', true, "\xC2\xA0"}, Case{'\xE9', false, "\xE9"},
        Case{'\x9B', false, "?"}, Case{'\x9B', true, "?"}, Case{'\x07', true, "?"}}) {
    ScreenModel screen;
    TerminalMirror mirror(TerminalCaps::xterm(), 80, 25, c.utf8);
    (void)update(mirror, screen);
    screen.write_char(c.cell);
    EXPECT_EQ(update(mirror, screen), c.shown)
        << "cell " << static_cast<int>(static_cast<unsigned char>(c.cell)) << " utf8 " << c.utf8;
  }
}

TEST(TerminalMirror, ResizeRedrawsEverythingThatFits) {
  ScreenModel screen;
  TerminalMirror mirror(TerminalCaps::xterm(), 80, 25, true);
  ASSERT_TRUE(screen.locate(25, 1));
  screen.write_item("bottom");
  (void)update(mirror, screen);
  // The model is untouched, yet the next update starts with a clear: a resize makes the mirror
  // forget what the terminal shows.
  mirror.resize(80, 24);
  const std::string bytes = update(mirror, screen);
  EXPECT_EQ(bytes.rfind("\x1b[H\x1b[2J", 0), 0U);
  EXPECT_EQ(bytes.find("bottom"), std::string::npos) << "row 25 lies beyond a 24-row terminal";
  mirror.resize(90, 26);
  EXPECT_NE(update(mirror, screen).find("\x1b[25;1Hbottom"), std::string::npos);
}

TEST(TerminalMirror, RestoreUndoesStartInReverse) {
  const TerminalMirror mirror(immediate_wrap_caps(true), 80, 25, true);
  EXPECT_EQ(mirror.start_bytes(true), "\x1b[?1h\x1b=\x1b[?7l");
  // Start sets the keypad and then the margins; restore puts back the margins and then the keypad,
  // after showing the cursor. The flag covers only the keypad part.
  EXPECT_EQ(mirror.restore_bytes(true), "\x1b[?25h\x1b[?7h\x1b[?1l\x1b>");
  EXPECT_EQ(mirror.restore_bytes(false), "\x1b[?25h\x1b[?7h");
}

// Below 80 x 24 the terminal shows only the size it needs, once; at full size again
// it gets the whole model back, cursor included.
TEST(TerminalMirror, TooSmallTerminalShowsTheNoticeThenTheWholeModel) {
  ScreenModel screen;
  TerminalMirror mirror(TerminalCaps::xterm(), 80, 25, true);
  screen.write_item("TOP");
  screen.set_cursor_visible(true);
  (void)update(mirror, screen);

  // One column under the minimum is enough.
  mirror.resize(79, 25);
  EXPECT_TRUE(mirror.too_small());
  EXPECT_EQ(update(mirror, screen),
            "\x1b[H\x1b[2J\x1b[?25l\x1b[1;1Hvarn: needs a terminal of at least 80x24, this one is "
            "79x25");
  screen.write_item("MORE");
  EXPECT_EQ(update(mirror, screen), "") << "the notice stays; the model is not drawn";

  // Narrower than the notice: word by word, never into the last column.
  mirror.resize(30, 10);
  // At 30 columns a line may hold 29 characters. The second line has 24, and " 30x10" would make
  // it 30, so the size goes to a third row.
  EXPECT_EQ(update(mirror, screen),
            "\x1b[H\x1b[2J\x1b[?25l\x1b[1;1Hvarn: needs a terminal of at\x1b[2;1Hleast 80x24, "
            "this one is"
            "\x1b[3;1H30x10");

  mirror.resize(80, 24);
  EXPECT_FALSE(mirror.too_small());
  // Text written while the notice was up appears now, and the cursor, hidden for the notice, is
  // shown again.
  EXPECT_EQ(update(mirror, screen), "\x1b[H\x1b[2JTOPMORE\x1b[?25h");
}

TEST(TerminalMirror, InsertModeBarCursorWhereTheTerminalHasCursorShapes) {
  TerminalCaps caps = TerminalCaps::xterm();
  caps.cursor_style = "\x1b[%p1%d q";
  caps.cursor_style_reset = "\x1b[2 q";
  ScreenModel screen;
  TerminalMirror mirror(caps, 80, 25, true);
  (void)update(mirror, screen);
  screen.set_cursor_shape(ScreenModel::CursorShape::Bar);
  // The bar is style 5, filled into the template's one parameter; going back to normal sends the
  // reset string instead of the template.
  EXPECT_EQ(update(mirror, screen), "\x1b[5 q");
  EXPECT_EQ(update(mirror, screen), "");
  screen.set_cursor_shape(ScreenModel::CursorShape::Normal);
  EXPECT_EQ(update(mirror, screen), "\x1b[2 q");
  // The reset is sent although the shape is already normal at this point.
  EXPECT_EQ(mirror.restore_bytes(false), "\x1b[?25h\x1b[2 q") << "the normal shape on the way out";

  // Without Ss and Se the shape never changes and nothing is sent for it.
  TerminalMirror plain(TerminalCaps::xterm(), 80, 25, true);
  (void)update(plain, screen);
  screen.set_cursor_shape(ScreenModel::CursorShape::Bar);
  EXPECT_EQ(update(plain, screen), "");
  EXPECT_EQ(plain.restore_bytes(false), "\x1b[?25h");
}

}  // namespace
}  // namespace varn
