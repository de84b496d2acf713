/*
 * Checks that header_separator finds the separator of a CSV header row: characters inside quotes
 * do not count, even past a doubled quote, the more frequent separator wins, and a tie or a single
 * column gives the comma.
 */
#include "app/formats/csv_separator.hpp"

#include <gtest/gtest.h>

namespace varn {
namespace {

TEST(CsvSeparator, TheHeaderRowSaysIt) {
  struct Case {
    const char* header;
    char separator;
  };
  const Case cases[] = {
      {"Location,Name,Frequency,Duplex,Offset\r\n", ','},
      {"Location;Name;Frequency;Duplex;Offset\r\n", ';'},
      {"Location\tName\tFrequency\tDuplex\tOffset\n", '\t'},
      {"tx_mhz", ','},  // one column: nothing to tell, the usual
      {"\"a;b;c\",d,e", ','},
      {"\"x,y\";\"z,w\";v", ';'},
      {"\"say \"\"a,b\"\"\";c;d", ';'},
      {"a;b,c", ','},  // a tie: the comma
      {"Name;Comment, free text;Frequency", ';'},
  };
  for (const Case& c : cases) EXPECT_EQ(header_separator(c.header), c.separator) << c.header;
}

}  // namespace
}  // namespace varn
