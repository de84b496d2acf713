#include "app/formats/name_cells.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/formats/paper_heading.hpp"

namespace varn {
namespace {

struct CutCase {
  const char* name;
  std::size_t width;
  const char* cell;
};

TEST(NameCells, ACutEndsWithItsMarkAndKeepsAShortLastWord) {
  const CutCase cases[] = {
      {"Simplex", 10, "Simplex"},              // fits: as it is
      {"Fireground", 10, "Fireground"},        // exactly the width
      {"Fireground 1", 10, "Firegro~ 1"},      // the number that tells it apart stays
      {"Fireground 12", 10, "Firegr~ 12"},     //
      {"Repeater North A", 10, "Repeate~ A"},  //
      {"Weather Service", 10, "Weather S~"},   // a long last word: cut at the end
      {"Fireground1234", 10, "Firegroun~"},    // no blank: no word to keep
      {"Tür Nord Süd 2", 8, "Tür N~ 2"},       // characters, not bytes
      {"ab 1", 3, "ab~"},                      // too narrow for the word and its blank
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(cut_name(c.name, c.width), c.cell) << c.name;
    NameCells cells(c.width);
    EXPECT_EQ(cells.cell(c.name), c.cell) << c.name;
  }
}

// Whatever the names, no two different names give one cell on a page, and every cut
// fits and ends in or holds the mark.
TEST(NameCells, NoTwoNamesPrintAlikeOnAPage) {
  const std::vector<std::vector<std::string>> pages = {
      {"Fireground 1", "Fireground 2", "Fireground 10", "Fireground 11"},
      {"Repeater North A", "Repeater North B", "Repeater North"},
      {"Fire channel one east", "Fire channel two east"},
      // Alike at both ends beyond the column, different only in the middle: numbered.
      {"aaaaaaaaaaaa1aaaaaaaaaaa", "aaaaaaaaaaaa2aaaaaaaaaaa", "aaaaaaaaaaaa3aaaaaaaaaaa"},
      {"Weather Service", "Weather Serv.", "Weather Servic"},
  };
  for (const std::vector<std::string>& names : pages) {
    NameCells cells(10);
    std::set<std::string> seen;
    for (const std::string& name : names) {
      const std::string cell(cells.cell(name));
      EXPECT_TRUE(seen.insert(cell).second) << name << " prints as another: " << cell;
      EXPECT_LE(cell.size(), 10U) << cell;
      if (name.size() > 10) {
        EXPECT_NE(cell.find('~'), std::string::npos) << cell;
      }
      EXPECT_EQ(cells.cell(name), cell) << "a name keeps its cell on the page";
    }
  }
  // On the next page the cuts start afresh.
  NameCells cells(10);
  EXPECT_EQ(cells.cell("Weather Service"), "Weather S~");
  EXPECT_EQ(cells.cell("Weather Servic"), "Wea~Servic");
  EXPECT_EQ(cells.cell("Fire channel one east"), "Fire chan~");
  EXPECT_EQ(cells.cell("Fire channel two east"), "F~two east");
  cells.new_page();
  EXPECT_EQ(cells.cell("Weather Servic"), "Weather S~");
}

// Names alike at both ends, so many that their cuts are numbered: within the kept
// cuts no two print alike, and the next one starts afresh, as on a new page.
TEST(NameCells, SoManyCutsAreKeptApartThenStartAfresh) {
  const auto name = [](std::size_t i) {
    return "xxxxxxxxxx" + std::to_string(10000 + i) + "yyyyyyyyyy";
  };
  NameCells cells(10);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < NameCells::kept_cuts; ++i) {
    const std::string cell(cells.cell(name(i)));
    EXPECT_TRUE(seen.insert(cell).second) << name(i) << " prints as another: " << cell;
  }
  EXPECT_EQ(cells.cell(name(1)), "x~yyyyyyyy") << "a kept name keeps its cut";
  EXPECT_TRUE(seen.contains("xxxxxx~999"));
  EXPECT_EQ(cells.cell(name(NameCells::kept_cuts)), "xxxxxxxxx~");
  EXPECT_EQ(cells.cell(name(0)), "x~yyyyyyyy") << "cut afresh after the fresh start";
}

// Numbered families taking turns and a cut between them: each name gets the first
// number still free on the page.
TEST(NameCells, NumberedNamesTakeTheFirstFreeNumber) {
  const struct {
    const char* name;
    const char* cell;
  } names[] = {
      {"xxxxxxxxxx1yyyyyyyyyy", "xxxxxxxxx~"}, {"xxxxxxxxxx2yyyyyyyyyy", "x~yyyyyyyy"},
      {"xxxxxxxxxx3yyyyyyyyyy", "xxxxxxxx~2"}, {"zzzzzzzzzz1yyyyyyyyyy", "zzzzzzzzz~"},
      {"zzzzzzzzzz2yyyyyyyyyy", "z~yyyyyyyy"}, {"zzzzzzzzzz3yyyyyyyyyy", "zzzzzzzz~2"},
      {"xxxxxxxxxx4yyyyyyyyyy", "xxxxxxxx~3"}, {"xxxxxxxxxx5yyyyyyyyyy", "xxxxxxxx~4"},
      {"xxxxxxxx~5 wwwwwwwwww", "xxxxxxxx~~"}, {"xxxxxxxxxx6yyyyyyyyyy", "xxxxxxxx~5"},
      {"zzzzzzzzzz4yyyyyyyyyy", "zzzzzzzz~3"},
  };
  NameCells cells(10);
  for (const auto& n : names) EXPECT_EQ(cells.cell(n.name), n.cell) << n.name;
  cells.new_page();
  EXPECT_EQ(cells.cell("zzzzzzzzzz5yyyyyyyyyy"), "zzzzzzzzz~");
  EXPECT_EQ(cells.cell("zzzzzzzzzz6yyyyyyyyyy"), "z~yyyyyyyy");
  EXPECT_EQ(cells.cell("zzzzzzzzzz7yyyyyyyyyy"), "zzzzzzzz~2") << "numbered afresh on a new page";
}

// A name all of ASCII is taken a byte a character; any other is split into its
// characters. Names whose small letters are written as letters of two bytes each must
// be cut alike: random names of families that cut alike, page after page and beyond
// the kept cuts, at several widths.
TEST(NameCells, ANameOfLettersOfTwoBytesIsCutAsItsAsciiTwin) {
  const auto two_bytes = [](const std::string& name) {
    std::string out;
    for (const char c : name) {
      if (c >= 'a' && c <= 'z') {
        out += '\xc4';  // U+0100 on: Ā, ā, Ă, ...
        out += static_cast<char>(0x80 + (c - 'a'));
      } else {
        out += c;
      }
    }
    return out;
  };
  const char* const heads[] = {"Rptr ",      "Fireground ",    "Repeater North ",
                               "xxxxxxxxxx", "Weather Servic", "Fire channel ",
                               "ab "};
  const char* const ends[] = {"", ", north", " east", "yyyyyyyyyy", " A", " two east"};
  std::mt19937_64 random(7);
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (const std::size_t width : {std::size_t{3}, std::size_t{8}, std::size_t{10}}) {
    NameCells ascii(width);
    NameCells other(width);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < 4000; ++i) {
      // Long runs without a new page go beyond the kept cuts.
      if (i < 2000 && pick(30) == 0) {
        ascii.new_page();
        other.new_page();
      }
      const std::string name = std::string(heads[pick(std::size(heads))]) +
                               std::to_string(pick(3) == 0 ? pick(12) : pick(30000)) +
                               ends[pick(std::size(ends))];
      const std::string cell(ascii.cell(name));
      if (other.cell(two_bytes(name)) != two_bytes(cell)) ++differing;
    }
    EXPECT_EQ(differing, 0U) << "width " << width;
  }
}

TEST(PaperHeading, TheDateIsIso8601) {
  EXPECT_EQ(iso_date(0, true), "1970-01-01");
  EXPECT_EQ(iso_date(1714521600, true), "2024-05-01");  // 2024-05-01T00:00:00Z
  EXPECT_EQ(iso_date(1714521599, true), "2024-04-30");
}

TEST(PaperHeading, TheSettingAsALineAndAsACell) {
  SettledPass low = settle_pass({146.52, 0, 21.4, 0});
  EXPECT_EQ(setting_line(low), "mode Step5k, IF 21.4 MHz, step 5 kHz");
  EXPECT_EQ(setting_line(std::nullopt), "mode, IF and step per channel");
  const SettledPass high = settle_pass({446, 0, 21.4, 12.5});
  EXPECT_EQ(setting_cell(high, 14), "HighBand");
  EXPECT_EQ(setting_cell(low, 25), "IF 21.4 MHz, step 5 kHz");
  EXPECT_EQ(setting_cell(low, 15), "IF 21.4, step 5");
  EXPECT_EQ(setting_cell(low, 14), "IF 21.4 5k");
  const SettledPass fine = settle_pass({146.5625, 0, 0, 6.25});
  EXPECT_EQ(setting_cell(fine, 14), "IF 10.7 6.25k");
  const SettledPass odd = settle_pass({146.52, 0, 10.695123456789, 12.5});
  EXPECT_EQ(setting_cell(odd, 14), "10.6951234567~");
}

}  // namespace
}  // namespace varn
