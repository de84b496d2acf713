#include "calc/plan/channel_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/formats/board_catalogue.hpp"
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
  void no_mode(const PlanRow& row, const PassInputs& /*entries*/,
               const std::vector<ChannelWarning>& warnings) override {
    out_ += "no-mode " + std::to_string(row.location);
    for (const ChannelWarning& warning : warnings) out_ += " " + std::string(warning.code);
    out_ += ";";
  }
  void finish(const PlanSummary& summary) override {
    out_ += "finish " + std::to_string(summary.charted()) + ";";
  }
};

// A writing pass over the text; its problems into `problems`.
PlanOutcome run_plan(const std::string& text, const PlanSettings& settings,
                     std::vector<std::string>& calls,
                     std::vector<PlanProblem>* problems = nullptr) {
  MemoryFile file(text);
  ChannelPlanInput input(file.get());
  RecordingWriter writer(calls);
  PlanWriter* writers[] = {&writer};
  return write_channel_plan(input, settings, writers, [&](const PlanProblem& problem) {
    if (problems != nullptr) problems->push_back(problem);
  });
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
  ASSERT_TRUE(outcome.whole());
  EXPECT_EQ(outcome.summary.warning_counts().at("band"), 3U);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0], "channel 1 0;channel 2 1;channel 3 2;finish 3;");

  // A receive-only channel (CHIRP Duplex off) receives for real: its band holds too.
  calls.clear();
  const PlanOutcome receive_only =
      run_plan("Location,Name,Frequency,Duplex,Offset\n1,in,145,off,0\n2,out,162.55,off,0\n",
               settings, calls);
  ASSERT_TRUE(receive_only.whole());
  EXPECT_EQ(receive_only.summary.warning_counts().at("band"), 1U);
  ASSERT_EQ(receive_only.summary.receive_only().size(), 2U);
  EXPECT_EQ(receive_only.summary.receive_only()[1].warnings.size(), 2U);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0], "receive-only 1 receive-only;receive-only 2 receive-only band;finish 0;");
}

TEST(ChannelPlan, TheCheckNamesEveryBadRowAndAWritingPassStopsAtOne) {
  const std::string text = "tx_mhz,name\n146.5,a\nx,b\n147,c\n,d\n";
  MemoryFile file(text);
  ChannelPlanInput input(file.get());
  std::vector<PlanProblem> problems;
  const PlanCheck check = check_channel_plan(
      input, PlanSettings{}, [&](const PlanProblem& problem) { problems.push_back(problem); });
  EXPECT_EQ(check.problems, 2U);
  EXPECT_EQ(check.read_error, 0);
  ASSERT_EQ(problems.size(), 2U);
  EXPECT_EQ(problems[0].line, 3U);
  EXPECT_EQ(problems[0].text, "column 'tx_mhz': 'x' is not a number");
  EXPECT_EQ(problems[1].line, 5U);
  EXPECT_EQ(check.setting.charted(), 2U) << "the good rows' setting is found all the same";

  // A writing pass that meets a bad row (the input changed since the check) stops there.
  std::vector<std::string> calls;
  problems.clear();
  const PlanOutcome outcome = run_plan(text, PlanSettings{}, calls, &problems);
  EXPECT_FALSE(outcome.whole());
  EXPECT_EQ(outcome.problems, 1U);
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_EQ(problems[0].line, 3U);
  EXPECT_EQ(outcome.summary.charted(), 1U) << "nothing is worked out after the first problem";
  for (const std::string& call : calls) EXPECT_EQ(call.find("finish"), std::string::npos);
}

Board built_in_board(const char* name) {
  const std::optional<BoardSource> source = find_board_source(name, {});
  return source ? load_board(*source).board.value_or(Board{}) : Board{};
}

// On a board every row is worked out on it; a row no mode takes is listed with
// `no-mode` (and its bands) and left out of the charts, and the plan's IF and step serve
// every row that gives none, HighBand's too, without counting as given.
TEST(ChannelPlan, OnABoardRowsNoModeTakesAreLeftOut) {
  const Board board = built_in_board("default");
  Board low_band_only = board;
  low_band_only.modes.erase(low_band_only.modes.begin());  // no mode from 200 MHz on
  PlanSettings settings;
  settings.board = &low_band_only;
  settings.if_mhz = 21.4;
  settings.tx_band = FrequencyBand{144, 148};
  std::vector<std::string> calls;
  const PlanOutcome outcome = run_plan("tx_mhz,rx_mhz\n146.52,0\n450,460\n", settings, calls);
  ASSERT_TRUE(outcome.whole());
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0], "channel 1 0;no-mode 2 no-mode band;finish 1;");
  ASSERT_EQ(outcome.summary.no_mode().size(), 1U);
  EXPECT_EQ(outcome.summary.no_mode()[0].entries.rx_mhz, 460);
  EXPECT_EQ(outcome.summary.warning_counts().at("no-mode"), 1U);
  EXPECT_EQ(outcome.summary.setting().board(), "default");
  ASSERT_TRUE(outcome.summary.setting().shared_board_setting().has_value());
  EXPECT_EQ(outcome.summary.setting().shared_board_setting()->mode, "Step5k");

  PlanSettings on_default;
  on_default.board = &board;
  on_default.if_mhz = 21.4;
  PlanRow high;
  high.tx_mhz = 450;
  const ChannelRequest request = plan_request(high, on_default);
  EXPECT_EQ(request.typed.if_mhz, 21.4);
  EXPECT_FALSE(request.if_given) << "no 'ignored' for a plan default";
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
