#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calc/plan/channel_plan.hpp"

namespace varn {
namespace {

// A writer whose rows are texts of any size, each ending in a line end.
class RowsWriter : public PlanWriter {
 public:
  explicit RowsWriter(std::vector<std::string>& handed)
      : PlanWriter([&handed](std::string_view text) { handed.emplace_back(text); }) {}
  void add_row(const std::string& row) { out_ += row; }
  void channel(const PlanRow& /*row*/, const Channel& /*channel*/,
               const std::vector<ChannelWarning>& /*warnings*/) override {}
  void no_mode(const PlanRow& /*row*/, const PassInputs& /*entries*/,
               const std::vector<ChannelWarning>& /*warnings*/) override {}
  void finish(const PlanSummary& /*summary*/) override {}
};

// Rows of every size about a block's (short ones, and some longer than a block), drained
// after each: the text handed on is the rows in turn, in whole blocks but for the last
// piece where the writer is told to, else in whole rows each once there is a block.
TEST(PlanDrain, HandsOnWholeBlocksOrWholeRows) {
  std::mt19937 random(271227);
  for (const bool blocks : {true, false}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<std::string> handed;
      RowsWriter writer(handed);
      if (blocks) writer.hand_on_whole_blocks();
      std::string rows;
      const int count = 1 + static_cast<int>(random() % 400);
      for (int i = 0; i < count; ++i) {
        const std::size_t size =
            random() % 8 == 0 ? random() % (3 * plan_drain_block_bytes) : random() % 700;
        std::string row(size, static_cast<char>('a' + i % 26));
        row += '\n';
        writer.add_row(row);
        rows += row;
        writer.drain(false);
      }
      writer.drain(true);
      std::string joined;
      for (std::size_t i = 0; i < handed.size(); ++i) {
        const std::string& piece = handed[i];
        ASSERT_FALSE(piece.empty());
        joined += piece;
        if (i + 1 == handed.size()) continue;
        EXPECT_GE(piece.size(), plan_drain_block_bytes);
        if (blocks) {
          EXPECT_EQ(piece.size() % plan_drain_block_bytes, 0U) << "piece " << i;
        } else {
          EXPECT_EQ(piece.back(), '\n') << "piece " << i;
        }
      }
      EXPECT_EQ(joined, rows) << (blocks ? "blocks" : "rows") << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace varn
