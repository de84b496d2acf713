#include "calc/plan/channel_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/formats/plan_input.hpp"
#include "tests/support/memory_file.hpp"

namespace varn {
namespace {

// What a writer was handed, in order.
class RecordingWriter : public PlanWriter {
 public:
  explicit RecordingWriter(std::vector<std::string>& calls)
      : PlanWriter([&calls](std::string_view text) { calls.emplace_back(text); }) {}
  void channel(const PlanRow& row, const Channel& /*channel*/,
               const std::vector<ChannelWarning>& warnings) override {
    out_ += "channel " + std::to_string(row.location) + " " + std::to_string(warnings.size()) + ";";
  }
  void receive_only(const PlanRow& row, const std::vector<ChannelWarning>& warnings) override {
    out_ += "receive-only " + std::to_string(row.location);
    for (const ChannelWarning& warning : warnings) out_ += " " + std::string(warning.code);
    out_ += ";";
  }
  void finish(const PlanSummary& summary) override {
    out_ += "finish " + std::to_string(summary.charted()) + ";";
  }
};

PlanOutcome run_plan(const std::string& text, const PlanSettings& settings,
                     std::vector<std::string>& calls) {
  MemoryFile file(text);
  ChannelPlanInput input(file.get());
  RecordingWriter writer(calls);
  PlanWriter* writers[] = {&writer};
  return run_channel_plan(input, settings, writers);
}

TEST(ChannelPlan, ThePlansDefaultsServeTheLowBandRowsThatGiveNone) {
  PlanSettings settings;
  settings.if_mhz = 21.4;
  settings.step_khz = 6.25;
  PlanRow low;
  low.tx_mhz = 150;
  ChannelRequest request = plan_request(low, settings);
  EXPECT_EQ(request.typed.if_mhz, 21.4);
  EXPECT_EQ(request.typed.step_khz, 6.25);
  EXPECT_TRUE(request.if_given && request.step_given);

  low.if_given = true;  // the row's own IF, even 0, stands
  low.if_mhz = 0;
  request = plan_request(low, settings);
  EXPECT_EQ(request.typed.if_mhz, 0);

  PlanRow high;
  high.tx_mhz = 450;
  request = plan_request(high, settings);
  EXPECT_FALSE(request.if_given || request.step_given) << "no 'ignored' for a plan default";
}

TEST(ChannelPlan, BandWarningsForEachSideOutsideItsBand) {
  PlanSettings settings;
  settings.tx_band = FrequencyBand{144, 146};
  settings.rx_band = FrequencyBand{144, 146};
  std::vector<std::string> calls;
  const PlanOutcome outcome =
      run_plan("tx_mhz,rx_mhz\n145,146\n146.5,145\n147,143\n", settings, calls);
  ASSERT_TRUE(outcome.problems.empty());
  EXPECT_EQ(outcome.summary.warning_counts().at("band"), 3U);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0], "channel 1 0;channel 2 1;channel 3 2;finish 3;");

  // A receive-only channel (CHIRP Duplex off) receives for real: its band holds too.
  calls.clear();
  const PlanOutcome receive_only =
      run_plan("Location,Name,Frequency,Duplex,Offset\n1,in,145,off,0\n2,out,162.55,off,0\n",
               settings, calls);
  ASSERT_TRUE(receive_only.problems.empty());
  EXPECT_EQ(receive_only.summary.warning_counts().at("band"), 1U);
  ASSERT_EQ(receive_only.summary.receive_only().size(), 2U);
  EXPECT_EQ(receive_only.summary.receive_only()[1].warnings.size(), 2U);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0], "receive-only 1 receive-only;receive-only 2 receive-only band;finish 0;");
}

TEST(ChannelPlan, AProblemStopsTheWritingButNotTheChecking) {
  std::vector<std::string> calls;
  const PlanOutcome outcome =
      run_plan("tx_mhz,name\n146.5,a\nx,b\n147,c\n,d\n", PlanSettings{}, calls);
  ASSERT_EQ(outcome.problems.size(), 2U);
  EXPECT_EQ(outcome.problems[0].line, 3U);
  EXPECT_EQ(outcome.problems[1].line, 5U);
  EXPECT_EQ(outcome.summary.charted(), 1U) << "nothing is worked out after the first problem";
  for (const std::string& call : calls) EXPECT_EQ(call.find("finish"), std::string::npos);
}

TEST(ChannelPlan, SummaryKeepsEveryChannelThatTiesAnExtreme) {
  std::vector<std::string> calls;
  const PlanOutcome outcome = run_plan(
      "tx_mhz,rx_mhz,name\n450,460,a\n440,445,b\n450,445,c\n440,470,d\n", PlanSettings{}, calls);
  const PlanSummary& summary = outcome.summary;
  auto locations = [](const std::optional<SynthExtreme>& extreme) {
    std::vector<std::int64_t> out;
    for (const PlanChannelName& channel : extreme->channels) out.push_back(channel.location);
    return out;
  };
  EXPECT_EQ(summary.transmit().lowest->synth_khz.to_string(), "440000");
  EXPECT_EQ(locations(summary.transmit().lowest), (std::vector<std::int64_t>{2, 4}));
  EXPECT_EQ(locations(summary.transmit().highest), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(locations(summary.receive().lowest), (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(locations(summary.receive().highest), (std::vector<std::int64_t>{4}));
  EXPECT_EQ(summary.receive().highest->channels[0].name, "d");
}

}  // namespace
}  // namespace varn
