#include "app/formats/text_pieces.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace varn {
namespace {

// Pieces of every size about the buffer's (none, a byte, up to beyond it), whole numbers
// (the longest among them) where the buffer is nearly full, and text written into the
// text between them: the text is what appending each piece in turn gives.
TEST(TextPieces, GiveTheTextOfTheirPiecesInTurn) {
  std::mt19937 random(271226);
  const std::int64_t integers[] = {0,
                                   7,
                                   -42,
                                   556,
                                   std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()};
  for (int round = 0; round < 300; ++round) {
    std::string out = "head,";
    std::string expected = out;
    {
      TextPieces pieces(out);
      for (int step = 0; step < 40; ++step) {
        switch (random() % 5) {
          case 0: {
            const char c = static_cast<char>('a' + random() % 26);
            pieces.add(c);
            expected += c;
            break;
          }
          case 1: {
            const std::size_t size = random() % 2 == 0 ? random() % 8 : 250 + random() % 12;
            const std::string piece(size, static_cast<char>('A' + step % 26));
            pieces.add(piece);
            expected += piece;
            break;
          }
          case 2: {
            const std::int64_t value = integers[random() % std::size(integers)];
            pieces.add_integer(value);
            expected += std::to_string(value);
            break;
          }
          case 3: {
            const std::string long_piece(600 + random() % 100, '#');
            pieces.add(long_piece);
            expected += long_piece;
            break;
          }
          default:
            pieces.text() += "[in]";
            expected += "[in]";
            break;
        }
      }
      EXPECT_EQ(pieces.text(), expected);
      pieces.add("tail");
      expected += "tail";
    }
    EXPECT_EQ(out, expected);
  }
}

}  // namespace
}  // namespace varn
