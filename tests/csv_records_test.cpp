#include "app/formats/csv_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_file.hpp"

namespace varn {
namespace {

struct Read {
  std::size_t line;
  std::vector<std::string> fields;
  std::string fault;
  bool operator==(const Read&) const = default;
};

std::vector<Read> read_all(const std::string& text) {
  MemoryFile file(text);
  CsvReader reader(file.get());
  std::vector<Read> out;
  CsvRecord record;
  while (reader.next(record)) out.push_back({record.line, record.fields, record.fault});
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
      {"comments and blank lines are skipped but counted",
       "# plan\n\n  \r\na\n#x,y\nb\n",
       {{4, {"a"}, ""}, {6, {"b"}, ""}}},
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

TEST(CsvRecords, AReadErrorEndsTheInputWithItsErrno) {
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  CsvReader reader(directory);
  CsvRecord record;
  EXPECT_FALSE(reader.next(record));
  EXPECT_EQ(reader.error(), EISDIR);
  std::fclose(directory);
}

}  // namespace
}  // namespace varn
