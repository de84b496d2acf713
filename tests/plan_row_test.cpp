#include "calc/plan/plan_row.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/plan_row_members.hpp"

namespace varn {
namespace {

// Texts of every length about the short copy's widths (1, 4, 8, 16 and 32 bytes), each of
// bytes of its own so that a text moved or cut shows.
std::vector<std::string> texts_of_every_length() {
  std::vector<std::string> texts;
  std::size_t letter = 0;
  for (const std::size_t size :
       {0U, 1U, 2U, 3U, 4U, 5U, 7U, 8U, 9U, 15U, 16U, 17U, 31U, 32U, 33U, 40U, 0U}) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + letter++ % 26);
    texts.push_back(text);
  }
  return texts;
}

std::vector<std::string_view> views(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

void expect_texts(const TextList& list, const std::vector<std::string>& texts) {
  ASSERT_EQ(list.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(list[i], texts[i]) << "text " << i;
}

// A list filled again and again, longer and shorter, as a reader fills a row's fields:
// each time it holds its texts and nothing of the list before.
TEST(TextList, HoldsEachTextOfEveryLengthWhenFilledAgain) {
  const std::vector<std::string> all = texts_of_every_length();
  TextList list;
  for (const std::size_t count :
       {all.size(), std::size_t{3}, std::size_t{0}, all.size(), std::size_t{1}}) {
    // The texts from the longest down, so that each lands where another stood before.
    std::vector<std::string> texts(all.rbegin(), all.rbegin() + static_cast<std::ptrdiff_t>(count));
    list.assign(views(texts));
    SCOPED_TRACE(count);
    expect_texts(list, texts);
    EXPECT_EQ(list.empty(), count == 0);
  }
}

// Two lists are equal when their texts are, not their bytes alone.
TEST(TextList, ListsOfTheSameBytesCutApartDiffer) {
  EXPECT_EQ((TextList{"ab", ""}), (TextList{"ab", ""}));
  EXPECT_NE((TextList{"ab", ""}), (TextList{"a", "b"}));
  EXPECT_NE((TextList{"ab"}), (TextList{"ab", ""}));
  EXPECT_EQ(TextList{}, (TextList{}));
}

// A list from the bytes and ends of another, as a record gives them back: the same list;
// from any part of them (a record cut short), texts that all lie within the bytes given.
TEST(TextList, ComesBackFromItsBytesAndEndsAndNeverBeyondThem) {
  const std::vector<std::string> texts = texts_of_every_length();
  TextList list;
  list.assign(views(texts));
  TextList back;
  back.assign(list.bytes(), list.ends());
  EXPECT_EQ(back, list);
  for (std::size_t bytes = 0; bytes <= list.bytes().size(); ++bytes) {
    for (std::size_t ends = 0; ends <= list.ends().size(); ++ends) {
      back.assign(list.bytes().substr(0, bytes), list.ends().substr(0, ends));
      ASSERT_EQ(back.size(), ends / sizeof(std::uint32_t));
      const std::string_view held = back.bytes();
      for (std::size_t i = 0; i < back.size(); ++i) {
        ASSERT_GE(back[i].data(), held.data())
            << bytes << " bytes, " << ends << " ends, text " << i;
        ASSERT_LE(back[i].data() + back[i].size(), held.data() + held.size())
            << bytes << " bytes, " << ends << " ends, text " << i;
      }
    }
  }
}

}  // namespace
}  // namespace varn
