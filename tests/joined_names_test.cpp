#include "app/formats/joined_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace varn {
namespace {

struct JoinCase {
  std::vector<std::string_view> names;
  char between;
  char quote;
  std::string joined;  // empty with `refused`: nothing written
  bool refused;
};

// The joined names after what the text already holds; a name with a character that
// needs care leaves the text as it was, wherever in the list it stands.
TEST(JoinedNames, JoinsOrLeavesTheTextAsItWas) {
  const auto blank = [](char c) { return c == ' ' || c == '"'; };
  const std::vector<JoinCase> cases = {
      {{}, ' ', '\0', "", false},
      {{"N9"}, ' ', '\0', "N9", false},
      {{"N9", "N5", "A0"}, ' ', '\0', "N9 N5 A0", false},
      {{"N9", "N5"}, ',', '"', "\"N9\",\"N5\"", false},
      {{"T1"}, ',', '"', "\"T1\"", false},
      {{"", "N1", ""}, ' ', '\0', " N1 ", false},
      {{"", ""}, ',', '"', "\"\",\"\"", false},
      {{"long name"}, ' ', '\0', "", true},
      {{"N9", "N5", "x y"}, ' ', '\0', "", true},
      {{"a\"b", "N5"}, ',', '"', "", true},
      {{"N9", "A 1", "N0"}, ' ', '\0', "", true},
      {{"N9", " 1"}, ' ', '\0', "", true},
      {{"N9", "A\""}, ',', '"', "", true},
      {{"N9", "A0", "NCO", "T"}, ',', '"', "\"N9\",\"A0\",\"NCO\",\"T\"", false},
      {{"N9", "N8", "N7", "N6", "N5", "N4", "N3", "N2", "N1", "N0", "A5", "A4", "A3", "A2", "A1",
        "A0"},
       ' ',
       '\0',
       "N9 N8 N7 N6 N5 N4 N3 N2 N1 N0 A5 A4 A3 A2 A1 A0",
       false},
  };
  for (const JoinCase& c : cases) {
    std::string out = "lead,";
    const bool joined = append_joined_unless(out, c.names, c.between, c.quote, blank);
    EXPECT_EQ(joined, !c.refused) << c.joined;
    EXPECT_EQ(out, "lead," + c.joined) << c.joined;
    // Without care every list is joined, blanks and quotes as they are.
    std::string all;
    append_joined(all, c.names, c.between, c.quote);
    std::string expected;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      if (i > 0) expected += c.between;
      if (c.quote != '\0') expected += c.quote;
      expected += c.names[i];
      if (c.quote != '\0') expected += c.quote;
    }
    EXPECT_EQ(all, expected);
  }
}

}  // namespace
}  // namespace varn
