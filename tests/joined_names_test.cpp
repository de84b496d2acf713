#include "app/formats/joined_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/links/link_name_list.hpp"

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

LinkNameList list_of(const std::vector<std::string_view>& names) {
  LinkNameList out;
  for (const std::string_view name : names) out.push_back(name);
  return out;
}

// Two lists are the same names whether they view the same texts (as a side's lists of one
// board do) or copies of them elsewhere; a list that differs in a name, in its length or in
// its order is not, though most of its views are the other's.
TEST(JoinedNames, SameNamesWhereverTheTextsStand) {
  const std::vector<std::string> board = {"N9", "N5", "A0", "A1", "N"};
  // The same texts in strings of their own.
  const std::vector<std::string> copies = {"N9", "N5", "A0", "A1", "N"};
  const auto of = [](const std::vector<std::string>& texts, const std::vector<std::size_t>& picks) {
    std::vector<std::string_view> names;
    for (const std::size_t pick : picks) names.emplace_back(texts[pick]);
    return list_of(names);
  };
  struct Case {
    const char* what;
    LinkNameList a;
    LinkNameList b;
    bool same;
  };
  const Case cases[] = {
      {"the same views", of(board, {0, 1, 2}), of(board, {0, 1, 2}), true},
      {"no names on either side", of(board, {}), of(board, {}), true},
      {"views of copies of the texts", of(board, {0, 1, 2}), of(copies, {0, 1, 2}), true},
      {"one name fewer, of copies", of(board, {0, 1, 2}), of(copies, {0, 1}), false},
      {"views partly of copies", of(board, {0, 1, 2}), list_of({board[0], copies[1], board[2]}),
       true},
      {"a name of its own", of(board, {0, 1, 2}), of(board, {0, 1, 3}), false},
      {"one name fewer", of(board, {0, 1, 2}), of(board, {0, 1}), false},
      {"the same names in another order", of(board, {0, 1, 2}), of(board, {1, 0, 2}), false},
      {"a name that begins another", of(board, {0, 4}), of(board, {0, 1}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_names(c.a, c.b), c.same) << c.what;
    EXPECT_EQ(same_names(c.b, c.a), c.same) << c.what << ", the other way";
  }
}

}  // namespace
}  // namespace varn
