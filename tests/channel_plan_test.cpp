/*
 * Feeds small CSV texts and hand-built rows to the channel plan and checks what comes out:
 * requests, warnings, problems and the summary. The text tests run from a MemoryFile through a
 * ChannelPlanInput into either check_channel_plan or write_channel_plan, and the writing pass
 * drives a RecordingWriter whose output is compared as one compact string. Where repeated
 * Locations matter, the check has to run first, because its PlanCheck is handed to the writing
 * pass. The plan_request tests skip the text and look at how a row's own values, the plan's
 * defaults and the band settle the IF and step.
 */
#include "calc/plan/channel_plan.hpp"

#include <gtest/gtest.h>

#include <optional>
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
  // The sink holds a reference to `calls`, so the vector must outlive the writer. Each text handed
  // to the sink becomes one element, which lets a test see how the output was split as well as
  // what it says.
  explicit RecordingWriter(std::vector<std::string>& calls)
      : PlanWriter([&calls](std::string_view text) { calls.emplace_back(text); }) {}
  // A receive-only channel is recorded with its warning codes, a transmitting one only with the
  // number of its warnings: "channel 3 2;" is Location 3 with two warnings.
  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    if (!channel.transmits) {
      out_ += "receive-only " + std::to_string(row.location);
      for (const ChannelWarning& warning : warnings) out_ += " " + std::string(warning.code);
      out_ += ";";
      return;
    }
    out_ += "channel " + std::to_string(row.location) + " " + std::to_string(warnings.size()) + ";";
  }
  void comment(const PlanRow& row) override { out_ += "comment " + row.comment_fields[0] + ";"; }
  // The codes are written out here, so a test can tell a row with just `no-mode` from one that has
  // a band warning too. The entries are left to the summary's own list.
  void no_mode(const PlanRow& row, const PassInputs& /*entries*/,
               const std::vector<ChannelWarning>& warnings) override {
    out_ += "no-mode " + std::to_string(row.location);
    for (const ChannelWarning& warning : warnings) out_ += " " + std::string(warning.code);
    out_ += ";";
  }
  // Recorded as the closing mark of a pass: its presence shows the pass reached the end, its
  // absence that it stopped early.
  void finish(const PlanSummary& summary) override {
    out_ += "finish " + std::to_string(summary.charted()) + ";";
  }
};

// Each code brings its own leading space, so the result can follow a Location directly, and an
// empty list adds nothing: "4;" against "3 duplicate-location;".
std::string codes(const std::vector<ChannelWarning>& warnings) {
  std::string out;
  for (const ChannelWarning& warning : warnings) out += " " + std::string(warning.code);
  return out;
}

// The warnings of every channel a writer was handed, and the comments in their place.
class WarningsWriter : public RecordingWriter {
 public:
  using RecordingWriter::RecordingWriter;
  // Unlike the base version this names the codes for transmitting channels as well, and drops the
  // word "channel" before the Location.
  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    out_ += (channel.transmits ? "" : "receive-only ") + std::to_string(row.location) +
            codes(warnings) + ";";
    for (const ChannelWarning& warning : warnings) {
      if (warning.code == plan_warning_code::duplicate_location) texts.push_back(warning.text);
    }
  }
  // Texts of the duplicate-location warnings in row order, kept apart from `out_` because the
  // wording differs between the last row of a Location and those before it.
  std::vector<std::string> texts;
};

// A writing pass over the text; its problems into `problems`.
PlanOutcome run_plan(const std::string& text, const PlanSettings& settings,
                     std::vector<std::string>& calls,
                     std::vector<PlanProblem>* problems = nullptr) {
  MemoryFile file(text);
  ChannelPlanInput input(file.get());
  RecordingWriter writer(calls);
  PlanWriter* writers[] = {&writer};
  // The empty PlanCheck knows of no repeated Locations and no rows left out, so tests that need
  // either call write_channel_plan themselves with a real check. With `problems` null the problems
  // are dropped, and only their count in the outcome remains.
  return write_channel_plan(input, settings, PlanCheck{}, writers, [&](const PlanProblem& problem) {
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

  // The flag, not the value, marks an entry as given; without it the 0 would be taken as missing
  // and 21.4 filled in.
  low.if_given = true;  // the row's own IF, even 0, stands
  low.if_mhz = 0;
  request = plan_request(low, settings);
  EXPECT_EQ(request.typed.if_mhz, 0);

  PlanRow high;
  high.tx_mhz = 450;
  request = plan_request(high, settings);
  // At 450 MHz neither IF nor step is used, and a given one would raise the `ignored` warning. The
  // plan's defaults must therefore not set the flags here.
  EXPECT_FALSE(request.if_given || request.step_given) << "no 'ignored' for a plan default";
}

// A low-band row's step when neither the plan nor the row gives one: the CHIRP row's
// TStep when it is 5 or 6.25, else the raster that holds both frequencies (5 kHz, else
// 6.25 kHz), else the dialogue's 5.
TEST(ChannelPlan, TheStepOfARowThatGivesNone) {
  struct Case {
    const char* what;
    double tx, rx, tstep;
    // Empty means no --step at all, which leaves TStep and the raster to decide; a 0 is a choice
    // of its own and stops that search.
    std::optional<double> plan_step;
    std::optional<double> row_step;
    // A 0 with StepSource::Default means the request carries no step, and the 5 is filled in later
    // when the channel is settled.
    double step;
    StepSource from;
  };
  // The raster cases in kHz: 145006.25 is 23201 x 6.25 but 29001.25 x 5, so only 6.25 holds it.
  // 146525 is 29305 x 5 and also 23444 x 6.25, so the order of trying decides for 5. 145612.6 lies
  // on neither raster, and one such side is enough to rule both out.
  const Case cases[] = {
      {"TStep 6.25", 145.00625, 0, 6.25, {}, {}, 6.25, StepSource::TStep},
      {"TStep 5 where 6.25 would hold too", 145.025, 0, 5, {}, {}, 5, StepSource::TStep},
      {"TStep 12.5 is neither: the raster", 145.00625, 0, 12.5, {}, {}, 6.25, StepSource::Raster},
      {"the 5 kHz raster", 146.52, 146.94, 0, {}, {}, 5, StepSource::Raster},
      {"5 kHz first where both hold", 146.525, 0, 0, {}, {}, 5, StepSource::Raster},
      {"6.25 kHz where only it holds both",
       145.00625,
       145.6125,
       0,
       {},
       {},
       6.25,
       StepSource::Raster},
      {"one side off the 6.25 raster", 145.00625, 145.6126, 0, {}, {}, 0, StepSource::Default},
      {"no raster holds it", 146.5213, 0, 0, {}, {}, 0, StepSource::Default},
      {"the plan's --step", 145.00625, 0, 6.25, 5, {}, 5, StepSource::Option},
      {"--step 0", 145.00625, 0, 6.25, 0, {}, 0, StepSource::Default},
      {"the row's own", 145.00625, 0, 6.25, 5, 12.5, 12.5, StepSource::Column},
      {"the row's own 0", 145.00625, 0, 6.25, {}, 0, 0, StepSource::Default},
      {"no step at 200 MHz and above", 446.00625, 0, 6.25, {}, {}, 0, StepSource::Default},
  };
  for (const Case& c : cases) {
    PlanRow row;
    row.tx_mhz = c.tx;
    row.rx_mhz = c.rx;
    row.tstep_khz = c.tstep;
    // The flag is set only when the case has a row step, so that a row's own 0 and a row without a
    // step stay different cases.
    if (c.row_step) {
      row.step_given = true;
      row.step_khz = *c.row_step;
    }
    PlanSettings settings;
    settings.step_khz = c.plan_step;
    const ChannelRequest request = plan_request(row, settings);
    EXPECT_EQ(request.typed.step_khz, c.step) << c.what;
    EXPECT_EQ(request.step_from, c.from) << c.what;
  }
}

TEST(ChannelPlan, BandWarningsForEachSideOutsideItsBand) {
  PlanSettings settings;
  // Both ends belong to the band: 146 MHz on the first row's receive side gives no warning.
  settings.tx_band = FrequencyBand{144, 146};
  settings.rx_band = FrequencyBand{144, 146};
  std::vector<std::string> calls;
  const PlanOutcome outcome =
      run_plan("tx_mhz,rx_mhz\n145,146\n146.5,145\n147,143\n", settings, calls);
  ASSERT_TRUE(outcome.whole());
  EXPECT_EQ(outcome.summary.warning_counts().at("band"), 3U);
  // The writer's methods only append to `out_`, and for a plan this small the whole text arrives
  // in a single call at the end.
  ASSERT_EQ(calls.size(), 1U);
  // Without a Location column the rows are numbered from 1. Row 2 is outside on transmit only, row
  // 3 on both sides, which makes the three band warnings.
  EXPECT_EQ(calls[0], "channel 1 0;channel 2 1;channel 3 2;finish 3;");

  // A receive-only channel (CHIRP Duplex off) receives for real: its band holds too,
  // and the transmit band is none of its business.
  calls.clear();
  const PlanOutcome receive_only =
      run_plan("Location,Name,Frequency,Duplex,Offset\n1,in,145,off,0\n2,out,162.55,off,0\n",
               settings, calls);
  ASSERT_TRUE(receive_only.whole());
  EXPECT_EQ(receive_only.summary.warning_counts().at("band"), 1U);
  ASSERT_EQ(receive_only.summary.receive_only().size(), 2U);
  // The two are `receive-only` itself and `band` for 162.55 MHz. The transmit band would have
  // added a third had it been applied.
  EXPECT_EQ(std::next(receive_only.summary.receive_only().begin())->warnings.size(), 2U);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0], "receive-only 1 receive-only;receive-only 2 receive-only band;finish 2;");
}

TEST(ChannelPlan, TheCheckNamesEveryBadRowAndAWritingPassStopsAtOne) {
  const std::string text = "tx_mhz,name\n146.5,a\nx,b\n147,c\n,d\n";
  MemoryFile file(text);
  ChannelPlanInput input(file.get());
  std::vector<PlanProblem> problems;
  const PlanCheck check =
      check_channel_plan(input, PlanSettings{},
                         {[&](const PlanProblem& problem) { problems.push_back(problem); }, {}});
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
  // Only row a was charted; row c is good but comes after the bad row, so it is not reached.
  EXPECT_EQ(outcome.summary.charted(), 1U) << "nothing is worked out after the first problem";
  for (const std::string& call : calls) EXPECT_EQ(call.find("finish"), std::string::npos);
}

// A board that is not found or does not load comes back as an empty Board, so the failure shows in
// the expectations of the calling test and not here.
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
  // Relies on the mode for 200 MHz and above being first in the board's list. The erase works on a
  // copy because `board` is needed whole further down.
  low_band_only.modes.erase(low_band_only.modes.begin());  // no mode from 200 MHz on
  PlanSettings settings;
  settings.board = &low_band_only;
  settings.if_mhz = 21.4;
  settings.tx_band = FrequencyBand{144, 148};
  std::vector<std::string> calls;
  const PlanOutcome outcome = run_plan("tx_mhz,rx_mhz\n146.52,0\n450,460\n", settings, calls);
  ASSERT_TRUE(outcome.whole());
  ASSERT_EQ(calls.size(), 1U);
  // Row 2 has one `band`, for 450 MHz on transmit; 460 MHz is not tested because no receive band
  // is set. The row does not count in "finish 1".
  EXPECT_EQ(calls[0], "channel 1 0;no-mode 2 no-mode band;finish 1;");
  ASSERT_EQ(outcome.summary.no_mode().size(), 1U);
  EXPECT_EQ((*outcome.summary.no_mode().begin()).entries.rx_mhz, 460);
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

// A CHIRP list as the two passes see it: the check notes the rows left out and finds
// the repeated Locations; the writing pass warns on every row of one, keeps the
// comments in their place and leaves out what the check noted, without a word.
TEST(ChannelPlan, RowsLeftOutRepeatedLocationsAndComments) {
  const std::string text =
      "Location,Name,Frequency,Duplex,Offset\n"
      "# first\n"
      "3,a,146.52,,0\n"
      "4,b,,,0\n"
      "3,c,146.54,,0\n"
      "\"# second, quoted\"\n"
      "4,d,146.56,,0\n"
      "3,e,146.58,off,0\n";
  std::vector<PlanProblem> problems;
  std::vector<PlanProblem> notes;
  PlanCheck check;
  {
    MemoryFile file(text);
    ChannelPlanInput input(file.get());
    check = check_channel_plan(input, PlanSettings{},
                               {[&](const PlanProblem& p) { problems.push_back(p); },
                                [&](const PlanProblem& p) { notes.push_back(p); }});
  }
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(notes.size(), 1U);
  EXPECT_EQ(notes[0].line, 4U);
  EXPECT_EQ(notes[0].text,
            "the Frequency is empty, and CHIRP leaves such a row out: the row is left out");
  EXPECT_EQ(check.locations.rows_of(3), 3U);
  EXPECT_EQ(check.locations.rows_of(4), 0U) << "a row left out holds no Location";

  std::vector<std::string> calls;
  MemoryFile file(text);
  ChannelPlanInput input(file.get());
  WarningsWriter writer(calls);
  PlanWriter* writers[] = {&writer};
  // The first row of Location 3 already has to say "3 rows", which a single pass cannot know at
  // that point. That number comes from `check`, made over the same text.
  const PlanOutcome outcome = write_channel_plan(
      input, PlanSettings{}, check, writers, [&](const PlanProblem& p) { problems.push_back(p); });
  ASSERT_TRUE(outcome.whole());
  ASSERT_EQ(calls.size(), 1U);
  // The 4 in "finish 4" is a, c, d and the receive-only e; comments and the row left out do not
  // count.
  EXPECT_EQ(calls[0],
            "comment # first;3 duplicate-location;3 duplicate-location;comment # second, quoted;"
            "4;receive-only 3 receive-only duplicate-location;finish 4;");
  EXPECT_EQ(writer.texts,
            (std::vector<std::string>{"Location 3 is given to 3 rows: CHIRP keeps only the last",
                                      "Location 3 is given to 3 rows: CHIRP keeps only the last",
                                      "Location 3 is given to 3 rows: CHIRP keeps this one, the "
                                      "last"}));
  EXPECT_EQ(outcome.summary.warning_counts().at("duplicate-location"), 3U);

  // With --strict a row left out is a bad row.
  PlanSettings strict;
  strict.strict = true;
  // The earlier input has been read to its end, so the strict check gets a fresh file and input.
  MemoryFile again(text);
  ChannelPlanInput strict_input(again.get());
  problems.clear();
  const PlanCheck strict_check = check_channel_plan(
      strict_input, strict, {[&](const PlanProblem& p) { problems.push_back(p); }, {}});
  EXPECT_EQ(strict_check.problems, 1U);
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_EQ(problems[0].text,
            "the Frequency is empty, and CHIRP leaves such a row out: with --strict a bad row");
}

TEST(ChannelPlan, SummaryKeepsEveryChannelThatTiesAnExtreme) {
  std::vector<std::string> calls;
  // Receive is compared on the synthesizer frequency, 21.4 MHz below the channel here: 438.6,
  // 423.6, 423.6 and 448.6 MHz. Rows 2 and 3 therefore tie for lowest and row 4 alone is highest.
  const PlanOutcome outcome = run_plan(
      "tx_mhz,rx_mhz,name\n450,460,a\n440,445,b\n450,445,c\n440,470,d\n", PlanSettings{}, calls);
  const PlanSummary& summary = outcome.summary;
  // The extreme must hold a value, as it does once a channel is charted. Locations keep the order
  // in which the channels were met.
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
  EXPECT_EQ(summary.receive().highest->channels.begin()->name, "d");
}

}  // namespace
}  // namespace varn
