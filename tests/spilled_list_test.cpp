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

// The spill file reads ahead a window of 64 KiB: records that end at its edge, pass it
// or are wider than it, two readers taking turns, each moving the window away from the
// other's place, and the file cleared and written again.
TEST(SpilledList, RecordsOfAnyWidthComeBackThroughTheFilesWindow) {
  constexpr std::size_t window = 64 * 1024;
  std::vector<std::string> texts;
  for (const std::size_t width :
       {std::size_t{0}, window - 4, window, window + 1, 3 * window, std::size_t{1}}) {
    for (std::size_t i = 0; i < 40; ++i) {
      texts.emplace_back(width + i % 3, static_cast<char>('a' + i % 26));
    }
  }
  SpilledList<std::string, TextCodec> list(spill_files());
  for (const std::string& text : texts) list.push_back(text);
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), texts);
  auto first = list.begin();
  auto second = list.begin();
  for (const std::string& text : texts) {
    ASSERT_EQ(*first, text);
    ASSERT_EQ(*second, text);
    ++first;
    ++second;
  }
  EXPECT_EQ(first, list.end());

  // Cleared, the file starts again from its first byte (a list that has spilled goes on
  // spilling): what the window held of it is gone.
  for (const std::vector<std::string>& again :
       {std::vector<std::string>{"one", "two"}, std::vector<std::string>{"uno", "dos"}}) {
    list.clear();
    for (const std::string& text : again) list.push_back(text);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), again);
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
