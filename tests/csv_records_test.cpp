#include "app/formats/csv_records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/formats/text_decoding.hpp"
#include "calc/plan/plan_row.hpp"
#include "tests/support/memory_file.hpp"

namespace varn {
namespace {

struct Read {
  std::size_t line;
  std::vector<std::string> fields;
  std::string fault;
  bool comment = false;
  bool operator==(const Read&) const = default;
};

std::vector<Read> read_all(const std::string& text) {
  MemoryFile file(text);
  CsvReader reader(file.get());
  std::vector<Read> out;
  CsvRecord record;
  while (reader.next(record)) {
    out.push_back({record.line, record.fields, record.fault, record.comment});
  }
  EXPECT_EQ(reader.error(), 0);
  return out;
}

struct Case {
  const char* what;
  std::string text;
  std::vector<Read> records;
};

TEST(CsvRecords, RecordsAndTheirLines) {
  const Case cases[] = {
      {"empty input", "", {}},
      {"LF", "a,b\nc,d\n", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
      {"CR LF, no CR left in a field",
       "a,b\r\nc,d\r\n",
       {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
      {"a bare CR ends a record and counts a line, as LF and CR LF do",
       "tx_mhz\r150\r\rabc\r\nx\ny\r",
       {{1, {"tx_mhz"}, ""}, {2, {"150"}, ""}, {4, {"abc"}, ""}, {5, {"x"}, ""}, {6, {"y"}, ""}}},
      {"a quoted CR stays in the field and counts a line",
       "\"a\rb\",c\rd\r",
       {{1, {"a\rb", "c"}, ""}, {3, {"d"}, ""}}},
      {"no line end at the end", "a,b\nc,d", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
      {"byte-order mark",
       "\xEF\xBB\xBFLocation,Name\n1,x\n",
       {{1, {"Location", "Name"}, ""}, {2, {"1", "x"}, ""}}},
      // The separator is the first record's: a comment before it does not count.
      {"semicolons",
       "# export; by hand\r\nLocation;Name;Frequency\r\n1;\"a;b\";146,52\r\n",
       {{1, {"# export; by hand"}, "", true},
        {2, {"Location", "Name", "Frequency"}, ""},
        {3, {"1", "a;b", "146,52"}, ""}}},
      {"tabs, blanks around fields dropped",
       "Location\tName\tFrequency\n 1 \t\tx y\t146.52\n",
       {{1, {"Location", "Name", "Frequency"}, ""}, {2, {"1", "", "x y", "146.52"}, ""}}},
      {"UTF-16 with its mark, as spreadsheets save Unicode text",
       std::string("\xFF\xFE"
                   "N\0a\0m\0e\0,\0x\0\r\0\n\0\xE9\0,\0"
                   "1\0\r\0\n\0",
                   28),
       {{1, {"Name", "x"}, ""}, {2, {"\xC3\xA9", "1"}, ""}}},
      {"blank lines are skipped but counted; comments are records of their own",
       "# plan\n\n  \r\na\n#x,y\nb\n",
       {{1, {"# plan"}, "", true}, {4, {"a"}, ""}, {5, {"#x", "y"}, "", true}, {6, {"b"}, ""}}},
      {"a quoted first field that begins with '#' is a comment too",
       "\"# note, with comma\",,\r\na\r\n",
       {{1, {"# note, with comma", "", ""}, "", true}, {2, {"a"}, ""}}},
      {"a comment line that is no CSV comes whole, and spoils nothing after it",
       "# it's \"odd\nx,y\n#open \"quote,\nz\n",
       {{1, {"# it's \"odd"}, "", true},
        {2, {"x", "y"}, ""},
        {3, {"#open \"quote,"}, "", true},
        {4, {"z"}, ""}}},
      {"quoted commas and quotes",
       "\"Rptr, north\",\"say \"\"hi\"\"\"\n",
       {{1, {"Rptr, north", "say \"hi\""}, ""}}},
      {"a quoted line end keeps the record on its first line; '#' inside is text",
       "\"two\n#lines\",x\nnext\n",
       {{1, {"two\n#lines", "x"}, ""}, {3, {"next"}, ""}}},
      {"empty fields and blanks around unquoted ones", " a , ,\"\"\n", {{1, {"a", "", ""}, ""}}},
      {"a stray quote spoils only its own record",
       "a,b\"c\nd\n",
       {{1, {"a"}, "badly quoted field"}, {2, {"d"}, ""}}},
      {"a quote left open at the end",
       "a\n\"open,\nstill\n",
       {{1, {"a"}, ""}, {2, {}, "quoted field not closed by the end of the input"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_all(c.text), c.records) << c.what;
  }
}

// Lines over many blocks of reading, each ending in a CR, a LF or a CR LF as they come,
// some of them runs of one kind only: every line found where it ends, a CR LF across
// the end of a block counted once, whatever the line end last looked for.
TEST(CsvRecords, LineEndsOverManyBlocks) {
  const std::string ends[] = {"\n", "\r", "\r\n"};
  std::string text;
  std::vector<Read> expected;
  for (std::size_t i = 0; i < 30000; ++i) {
    const std::size_t kind = (i / 5000) % 2 == 0 ? (i * 7 + i / 3) % 3 : (i / 5000) % 3;
    const std::string field = std::to_string(i) + std::string(i % 17, 'x');
    text += field + ",y" + ends[kind];
    expected.push_back({i + 1, {field, "y"}, ""});
  }
  EXPECT_EQ(read_all(text), expected);
}

// Files over many blocks of reading: most blocks plain ASCII (taken where they were
// read), some with UTF-8 characters, one cut by a block's end, a byte of Windows-1252
// amid a block after blocks taken in place, and the first byte of a character at a
// block's end that the next block, plain ASCII, shows to be Windows-1252; and UTF-16,
// whose blocks of bytes below 0x80 are no ASCII text. Each gives the records of the file
// decoded in one piece, and the first foreign byte's line.
TEST(CsvRecords, BlocksReadInPlaceOrDecodedGiveTheTextDecodedWhole) {
  constexpr std::size_t block = 64 * 1024;  // as the reader reads
  std::string raw = "\xEF\xBB\xBFLocation,Name\n";
  std::size_t foreign_line = 0;
  std::size_t line = 1;
  // The bytes of a name placed so that the first of them is the last byte of a block.
  struct AtBlockEnd {
    std::size_t block;
    std::string bytes;
    bool placed = false;
  };
  AtBlockEnd cut_euro{2, "\xE2\x82\xAC"};
  AtBlockEnd foreign_at_end{10, "\xE9tail"};
  std::string plain;  // the same lines, ASCII only
  for (std::size_t i = 0; raw.size() < 12 * block; ++i) {
    const std::string number = std::to_string(i) + ",";
    std::string name = "n" + std::string(i % 23, 'x');
    plain += number + name + "\n";
    if (i < 200 || (i > 40000 && i < 40100)) name = "Caf\xC3\xA9 \xE2\x82\xAC";  // UTF-8
    if (foreign_line == 0 && raw.size() > 8 * block + block / 2) {
      name = "Gr\xFC";  // Windows-1252
      foreign_line = line + 1;
    }
    for (AtBlockEnd* at : {&cut_euro, &foreign_at_end}) {
      if (at->placed || raw.size() + 100 <= at->block * block) continue;
      name = std::string(at->block * block - 1 - raw.size() - number.size(), 'p') + at->bytes;
      at->placed = true;
    }
    raw += number + name + "\n";
    ++line;
  }
  std::string utf16 = "\xFF\xFE";
  for (const char c : plain.substr(0, 8 * block)) utf16 += std::string{c, '\0'};
  for (const auto& [file, foreign] :
       {std::pair{raw, foreign_line}, std::pair{utf16, std::size_t{0}}}) {
    TextDecoder whole;
    std::string text;
    whole.decode(file, true, text);
    const std::vector<Read> expected = read_all(text);
    MemoryFile memory(file);
    CsvReader reader(memory.get());
    std::vector<Read> got;
    CsvRecord record;
    while (reader.next(record)) got.push_back({record.line, record.fields, record.fault});
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(reader.foreign_line(), foreign);
  }
}

// A field goes into the buffer its column's field of the record before used, on a short
// path when it is short and no longer than that one: each field comes whole, whatever
// length came before it (every pair of lengths up to past the short path's bytes),
// each byte in its place.
TEST(CsvRecords, AFieldIsWholeWhateverItsColumnHeldBefore) {
  constexpr std::size_t longest = short_text_bytes + 4;
  std::vector<std::size_t> lengths;
  for (std::size_t before = 0; before <= longest; ++before) {
    for (std::size_t length = 0; length <= longest; ++length) {
      lengths.push_back(before);
      lengths.push_back(length);
    }
  }
  std::string text;
  std::vector<Read> expected;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    std::string field;
    for (std::size_t k = 0; k < lengths[i]; ++k) field += static_cast<char>('a' + (i + k * 7) % 26);
    text += std::to_string(i) + "," + field + ",y\n";
    expected.push_back({i + 1, {std::to_string(i), field, "y"}, ""});
  }
  EXPECT_EQ(read_all(text), expected);
}

TEST(CsvRecords, AReadErrorEndsTheInputWithItsErrno) {
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  CsvReader reader(directory);
  CsvRecord record;
  EXPECT_FALSE(reader.next(record));
  EXPECT_EQ(reader.error(), EISDIR);
  std::fclose(directory);
}

// A record beyond a bound is the last one read, whatever follows it.
TEST(CsvRecords, ARecordBeyondABoundIsAFaultAndTheEnd) {
  const std::string long_line(csv_record_bytes + 1, 'x');
  const std::string long_field(csv_field_bytes + 1, 'y');
  std::string many_fields = "1";
  for (std::size_t i = 1; i <= csv_record_fields; ++i) many_fields += ",1";
  std::string long_record = "\"";
  for (int i = 0; i < 20; ++i) long_record += std::string(4000, 'z') + "\n";
  const std::string after = "\na,b\nc\n";
  const Case cases[] = {
      {"a line of a field at the bound is whole",
       "a\n" + std::string(csv_field_bytes, 'y') + "\n",
       {{1, {"a"}, ""}, {2, {std::string(csv_field_bytes, 'y')}, ""}}},
      {"one line too long",
       "a\n" + long_line + after,
       {{1, {"a"}, ""}, {2, {}, "the row is longer than 65536 bytes"}}},
      {"a comment line too long",
       "# " + long_line + after,
       {{1, {}, "the row is longer than 65536 bytes"}}},
      {"a field too long",
       "a\nb," + long_field + ",c" + after,
       {{1, {"a"}, ""}, {2, {"b"}, "a field is longer than 4096 bytes"}}},
      {"too many fields",
       many_fields + after,
       {{1, std::vector<std::string>(csv_record_fields, "1"), "the row has more than 256 fields"}}},
      {"a quoted record over many lines, too long in all",
       "a\n" + long_record + "\"" + after,
       {{1, {"a"}, ""}, {2, {}, "the row is longer than 65536 bytes"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_all(c.text), c.records) << c.what;
  }
}

// An input without end (/dev/zero through a pipe) is read no further than one bound.
TEST(CsvRecords, AnEndlessInputIsReadOnlyToTheBound) {
  std::size_t given = 0;
  const cookie_io_functions_t zeros{[](void* cookie, char* buffer, std::size_t size) -> ssize_t {
                                      *static_cast<std::size_t*>(cookie) += size;
                                      std::fill_n(buffer, size, '\0');
                                      return static_cast<ssize_t>(size);
                                    },
                                    nullptr, nullptr, nullptr};
  std::FILE* endless = fopencookie(&given, "r", zeros);
  ASSERT_NE(endless, nullptr);
  CsvReader reader(endless);
  CsvRecord record;
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record.line, 1U);
  EXPECT_EQ(record.fault, "the row is longer than 65536 bytes");
  EXPECT_FALSE(reader.next(record));
  EXPECT_EQ(reader.error(), 0);
  EXPECT_LE(given, 4 * csv_record_bytes);
  std::fclose(endless);
}

}  // namespace
}  // namespace varn
