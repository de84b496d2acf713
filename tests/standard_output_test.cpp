#include "app/standard_output.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

TEST(StandardOutput, ControlCharactersAreShownAsTheScreenShowsThem) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text and line ends stay", "a b\n", "a b\n"},
      {"C0 controls and DEL", "\x1b]2;x\x07\t\r\x7f.", "?]2;x????."},
      {"a C1 control in UTF-8",
       "\xC2\x9B"
       "2J \xC2\x85",
       "?2J ?"},
      {"a C1 byte of its own, as an 8-bit terminal takes it",
       "\x9B"
       "2J\x80",
       "?2J?"},
      {"other UTF-8 is left as it is", "T\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x93\xBB \xC2\xA0",
       "T\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x93\xBB \xC2\xA0"},
      {"bytes that are not UTF-8, beyond the C1 range, too", "\xE9t\xC3", "\xE9t\xC3"},
      {"a sequence cut short is no character",
       "\xE2\x82"
       "x",
       "\xE2?x"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown_controls(c.text), c.shown) << c.what;
}

}  // namespace
}  // namespace varn
