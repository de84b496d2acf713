#include "calc/plan/spilled_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/spill_file.hpp"
#include "calc/plan/plan_summary.hpp"

namespace varn {
namespace {

std::vector<PlanChannelName> names(std::size_t count) {
  std::vector<PlanChannelName> out;
  for (std::size_t i = 0; i < count; ++i) {
    // Empty names, names with every byte, names longer than a block.
    std::string name = i % 7 == 0 ? "" : "channel " + std::to_string(i) + std::string(i % 300, 'x');
    if (i % 11 == 0) name += std::string("\0\n\xff", 3);
    out.push_back({static_cast<std::int64_t>(i) - 5, name});
  }
  return out;
}

std::vector<PlanChannelName> read_back(const ChannelNames& list) {
  return {list.begin(), list.end()};
}

TEST(SpilledList, ItemsComeBackInOrderFromMemoryAndFromTheSpill) {
  for (const bool with_spill : {false, true}) {
    ChannelNames list(with_spill ? spill_files() : SpillMaker{});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    const std::vector<PlanChannelName> many = names(20000);  // megabytes: most of it spilled
    for (const PlanChannelName& name : many) list.push_back(name);
    EXPECT_EQ(list.size(), many.size());
    EXPECT_EQ(read_back(list), many) << with_spill;
    EXPECT_EQ(read_back(list), many) << "read again, " << with_spill;

    // Cleared (a new extreme), then filled again: only the new items.
    list.clear();
    EXPECT_TRUE(list.empty());
    const std::vector<PlanChannelName> few = names(3);
    for (const PlanChannelName& name : few) list.push_back(name);
    EXPECT_EQ(read_back(list), few) << with_spill;
    for (const PlanChannelName& name : many) list.push_back(name);
    std::vector<PlanChannelName> both = few;
    both.insert(both.end(), many.begin(), many.end());
    EXPECT_EQ(read_back(list), both) << with_spill;
  }
}

TEST(SpilledList, AReceiveOnlyChannelComesBackWithItsWarnings) {
  ReceiveOnlyChannels list(spill_files());
  ReceiveOnlyChannel channel{{7, "WX"}, 162.55, {}};
  channel.warnings.push_back({Side::Receive, "receive-only", "does not transmit"});
  channel.warnings.push_back({std::nullopt, "a-code-of-another-kind", ""});
  for (int i = 0; i < 5000; ++i) list.push_back(channel);
  std::size_t count = 0;
  for (const ReceiveOnlyChannel& back : list) {
    ++count;
    ASSERT_EQ(back.channel, channel.channel);
    EXPECT_EQ(back.rx_mhz, 162.55);
    ASSERT_EQ(back.warnings.size(), 2U);
    EXPECT_EQ(back.warnings[0].side, Side::Receive);
    EXPECT_EQ(back.warnings[0].code, "receive-only");
    EXPECT_EQ(back.warnings[0].text, "does not transmit");
    EXPECT_FALSE(back.warnings[1].side);
    EXPECT_EQ(back.warnings[1].code, "a-code-of-another-kind");
  }
  EXPECT_EQ(count, 5000U);
}

}  // namespace
}  // namespace varn
