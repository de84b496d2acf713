#include "calc/channel/channel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/formats/board_catalogue.hpp"
#include "calc/board/board_channel.hpp"
#include "calc/channel/link_decode.hpp"
#include "calc/links/achieved_frequency.hpp"
#include "calc/links/board_check.hpp"
#include "calc/links/link_names.hpp"
#include "calc/links/weight_bits.hpp"
#include "console/number/number_syntax.hpp"

namespace varn {
namespace {

double typed(const std::string& text) {
  const ParsedEntry entry = parse_entry(text);
  EXPECT_TRUE(entry.accepted) << text;
  return entry.value;
}

// A frequency in whole hertz as the operator types it in MHz.
std::string mhz_text(std::int64_t hz) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(hz / 1000000),
                static_cast<long long>(hz % 1000000));
  return text;
}

ExactDecimal mhz_of_hz(std::int64_t hz) { return ExactDecimal::from_integer(hz).shifted(-6); }

ChannelRequest request(double tx, double rx, double if_mhz = 0, double step_khz = 0) {
  ChannelRequest r;
  r.typed = PassInputs{tx, rx, if_mhz, step_khz};
  return r;
}

std::vector<std::string> codes_of(const Channel& channel, std::optional<Side> side) {
  std::vector<std::string> out;
  for (const ChannelWarning& w : channel.warnings)
    if (w.side == side) out.emplace_back(w.code);
  return out;
}

using Codes = std::vector<std::string>;

// ---- Each warning, and where the record takes its numbers from -------------------------

TEST(Channel, DefaultsAndModeAsTheDialogueSettlesThem) {
  const Channel low = make_channel(request(150.05, 0));
  EXPECT_EQ(low.pass.mode, Mode::Step5k);
  EXPECT_EQ(low.pass.inputs.rx_mhz, 150.05);
  EXPECT_EQ(low.pass.inputs.if_mhz, 10.69999980926513671875);
  EXPECT_EQ(low.pass.inputs.step_khz, 5);
  EXPECT_EQ(make_channel(request(150, 0, 21.4, 6.25)).pass.mode, Mode::Step6k25);
  EXPECT_EQ(make_channel(request(199.99, 0)).pass.mode, Mode::Step5k);
  const Channel high = make_channel(request(200, 0, 21.4, 6.25));
  EXPECT_EQ(high.pass.mode, Mode::HighBand);
  EXPECT_EQ(high.pass.inputs.if_mhz, 0);
  EXPECT_EQ(high.pass.inputs.step_khz, 0);
}

TEST(Channel, EachWarning) {
  struct Case {
    const char* what;
    ChannelRequest request;
    Codes entries, transmit, receive;
  };
  ChannelRequest ignored_if = request(450, 0, 21.4);
  ignored_if.if_given = true;
  ChannelRequest ignored_step = request(450, 0, 0, 5);
  ignored_step.step_given = true;  // given as 0 or as 5: neither is used
  const Case cases[] = {
      {"on the raster", request(450.0125, 460.0125), {}, {}, {}},
      {"off the 5 kHz raster", request(148.0125, 152.5, 21.4, 5), {}, {"off-raster"}, {}},
      {"HighBand count saturates", request(819.2, 500), {}, {"saturated", "off-raster"}, {}},
      {"HighBand top count, not saturated", request(819.1875, 500), {}, {}, {}},
      {"Step5k receive N saturates", request(150, 215.5), {}, {}, {"saturated", "off-raster"}},
      {"Step5k A count beyond 63 steps of 1 kHz",
       request(150.15, 0, 0, 1),
       {"step"},
       {"saturated", "off-raster", "report-differs"},
       {"report-differs"}},
      {"Step6k25 receive N saturates",
       request(150, 300, 21.4, 6.25),
       {},
       {},
       {"saturated", "off-raster"}},
      {"receive below the IF", request(150, 5), {}, {}, {"negative", "off-raster"}},
      {"HighBand receive below 21.4 MHz", request(450, 20), {}, {}, {"negative", "off-raster"}},
      {"receive at the IF is zero, not below", request(150, 10.7), {}, {}, {}},
      {"step 12.5 on its raster", request(150, 0, 21.4, 12.5), {"step"}, {}, {}},
      {"step 10: the report converts A by 6.25 kHz",
       request(150.02, 0, 0, 10),
       {"step"},
       {"report-differs"},
       {"report-differs"}},
      {"IF given at 200 MHz and above", ignored_if, {"ignored"}, {}, {}},
      {"step given at 200 MHz and above", ignored_step, {"ignored"}, {}, {}},
  };
  for (const Case& c : cases) {
    const Channel channel = make_channel(c.request);
    EXPECT_EQ(codes_of(channel, std::nullopt), c.entries) << c.what;
    EXPECT_EQ(codes_of(channel, Side::Transmit), c.transmit) << c.what;
    EXPECT_EQ(codes_of(channel, Side::Receive), c.receive) << c.what;
  }
}

TEST(Channel, WarningTextsSayWhatIsWrong) {
  const Channel off = make_channel(request(148.0125, 152.5, 21.4, 5));
  ASSERT_EQ(off.warnings.size(), 1U);
  EXPECT_EQ(off.warnings[0].text, "the links give 148.01 MHz, 2.5 kHz below 148.0125 MHz");

  const Channel report = make_channel(request(150.02, 0, 0, 10));
  EXPECT_EQ(report.warnings[0].text, "the step 10 kHz is neither 5 nor 6.25 kHz");
  // 20 kHz / 10 = 2: A1 on the screen (A5k), nothing on paper (A6k25 of 2 is 0).
  EXPECT_EQ(report.warnings[1].text, "the printed report shows no A link, the screen A1");

  const Channel below = make_channel(request(150, 5));
  EXPECT_EQ(below.warnings[0].text,
            "the synthesizer frequency -5700 kHz is below zero (receive below the IF): all links "
            "closed");
}

// A channel that does not transmit is worked on its receive frequency, which chooses
// the mode; its transmit side is none, and has no warning.
TEST(Channel, AReceiveOnlyChannelIsWorkedOnItsReceiveSide) {
  ChannelRequest low = request(0, typed("162.55"), 21.4);
  low.receive_only = true;
  const Channel weather = make_channel(low);
  EXPECT_FALSE(weather.transmits);
  EXPECT_EQ(weather.pass.mode, Mode::Step5k);
  EXPECT_EQ(weather.receive.synth_khz.to_string(), "141150");
  EXPECT_EQ(weather.receive.achieved_mhz.to_string(), "162.55");
  EXPECT_EQ(make_channel(request(typed("162.55"), typed("162.55"), 21.4)).receive.open,
            weather.receive.open);

  ChannelRequest high = request(146, typed("462.5675"));  // the transmit entry is not read
  high.receive_only = true;
  const Channel uhf = make_channel(high);
  EXPECT_EQ(uhf.pass.mode, Mode::HighBand);
  for (const ChannelWarning& warning : uhf.warnings) {
    EXPECT_NE(warning.side, std::optional<Side>(Side::Transmit)) << warning.text;
  }
  EXPECT_FALSE(uhf.warnings.empty()) << "462.5675 is off the 12.5 kHz raster on both sides";
}

TEST(Channel, AchievedAndSynthesizerFrequenciesAreExactDecimals) {
  const Channel c =
      make_channel(request(typed("148.00625"), typed("152.50625"), typed("21.4"), 6.25));
  EXPECT_EQ(c.transmit.synth_khz.to_string(), "148006.25");
  EXPECT_EQ(c.transmit.achieved_mhz.to_string(), "148.00625");
  EXPECT_EQ(c.receive.synth_khz.to_string(), "131106.25");
  EXPECT_EQ(c.receive.achieved_mhz.to_string(), "152.50625");
  // The default IF is the single-precision 10.7 in the arithmetic and 10.7 in the sum.
  const Channel d = make_channel(request(150.05, 155.05));
  EXPECT_EQ(d.receive.synth_khz.to_string(), "144350");
  EXPECT_EQ(d.receive.achieved_mhz.to_string(), "155.05");
}

// The counts of each mode summed as whole numbers of the units' smallest decimal, against
// the units times the counts: every count a side's links hold, and counts of 32 bits.
TEST(Channel, TheLinksSynthesizerFrequencyIsTheUnitsTimesTheCounts) {
  const ExactDecimal step = ExactDecimal::from_shortest(7.5);
  const std::uint32_t wide[] = {1023, 1024, 65535, 4'000'000'000U, 4'294'967'295U};
  for (const Mode mode : {Mode::HighBand, Mode::Step5k, Mode::Step6k25}) {
    const auto expected = [&](std::uint32_t n, std::uint32_t a) {
      return n_unit_khz(mode).times(n) + a_unit_khz(mode, step).times(a);
    };
    for (std::uint32_t n = 0; n < 1024; ++n) {
      for (std::uint32_t a = 0; a < 64; ++a) {
        ASSERT_EQ(links_synth_khz(mode, n, a, step), expected(n, a)) << mode_name(mode) << n << a;
      }
    }
    for (const std::uint32_t n : wide) {
      for (const std::uint32_t a : wide) {
        ASSERT_EQ(links_synth_khz(mode, n, a, step), expected(n, a)) << mode_name(mode) << n << a;
      }
    }
  }
}

// Whether the counts give a frequency, found without their sum in HighBand and Step6k25,
// against the sum: at the sum, beside it, at other powers of ten, below zero, zero and
// beyond 64 bits.
TEST(Channel, TheLinksGiveAFrequencyExactlyWhereTheirSumIsIt) {
  const ExactDecimal step = ExactDecimal::from_shortest(7.5);
  const ExactDecimal tiny = *ExactDecimal::from_text("0.001");
  const ExactDecimal huge = *ExactDecimal::from_text("123456789012345678901234567890");
  const std::uint32_t counts[] = {0, 1, 2, 7, 33, 63, 64, 562, 1023, 1024, 65535, 4'294'967'295U};
  for (const Mode mode : {Mode::HighBand, Mode::Step5k, Mode::Step6k25}) {
    for (const std::uint32_t n : counts) {
      for (const std::uint32_t a : counts) {
        const ExactDecimal sum = links_synth_khz(mode, n, a, step);
        const ExactDecimal others[] = {
            sum,  sum + tiny, sum - tiny, sum.shifted(1), sum.shifted(-1),
            -sum, sum + huge, huge,       sum.times(3),   ExactDecimal{}};
        for (const ExactDecimal& other : others) {
          ASSERT_EQ(links_give_khz(mode, n, a, step, other), sum == other)
              << mode_name(mode) << " N " << n << " A " << a << ": " << other.to_string();
        }
      }
    }
  }
}

// ---- Every channel of each raster ---------------------------------------------------

// The IF as typed, the IF the operator means, and the text of it ("" for the default).
struct IfCase {
  const char* text;
  std::int64_t nominal_hz;
};
const IfCase if_cases[] = {{"21.4", 21'400'000}, {"10.7", 10'700'000}, {"", 10'700'000}};

// Counts the channels that fail each property and keeps the first of each.
class RasterCheck {
 public:
  explicit RasterCheck(std::string what) : what_(std::move(what)) {}
  void fail(const std::string& property, const std::string& channel) {
    if (failures_++ == 0) first_ = property + " at " + channel;
  }
  void count() { ++channels_; }
  ~RasterCheck() {
    EXPECT_GT(channels_, 0) << what_;
    EXPECT_EQ(failures_, 0) << what_ << ": " << failures_ << " failures, first " << first_;
  }
  RasterCheck(const RasterCheck&) = delete;
  RasterCheck& operator=(const RasterCheck&) = delete;

 private:
  std::string what_;
  std::int64_t channels_ = 0;
  std::int64_t failures_ = 0;
  std::string first_;
};

LinkDigits digits_of(const ChannelSide& side) {
  return LinkDigits{side.links.n().digits, side.links.a().digits};
}

SideLinks links_of(const LinkDigits& digits) {
  return SideLinks::of_dialogue(digits.n_bits, digits.a_bits);
}

BitString flipped(const BitString& bits, std::size_t index) {
  BitString out;
  for (std::size_t i = 0; i < bits.size(); ++i)
    out.push_back(i == index ? (bits[i] == '1' ? '0' : '1') : bits[i]);
  return out;
}

// A board found as the program finds it, in these folders and then among the built-in.
Board found_board(const char* name, const std::vector<std::filesystem::path>& folders) {
  const std::optional<BoardSource> source = find_board_source(name, folders);
  return source ? load_board(*source).board.value_or(Board{}) : Board{};
}

// The built-in board `default`, as the program has it compiled in.
const Board& default_board() {
  static const Board board = found_board("default", {});
  return board;
}

// A plan works every row out into one record: what a channel before it left there,
// on a board (one whose links are open for 0 among them), in another mode or with more
// warnings and links, is all set anew.
// The quick look a plan takes before it looks for a side's warnings never passes over
// one: every side with a warning of its own is one that may have some. In every mode,
// with odd steps, on and off the raster, below zero and beyond what the links hold.
TEST(Channel, ASideWithWarningsIsOneThatMayHaveSome) {
  const double steps[] = {0, 5, 6.25, 10, 1, 12.5};
  std::size_t warned = 0;
  for (std::int64_t hz = 1'000'000; hz <= 900'000'000; hz += 3'456'789) {
    for (const double step : steps) {
      // Off every raster, and on one of 10 kHz (where a step of 10 leaves the report's
      // digits the only warning).
      for (const std::int64_t tx_hz : {hz, hz / 10'000 * 10'000}) {
        const double tx = typed(mhz_text(tx_hz));
        for (const double rx :
             {0.0, typed(mhz_text(tx_hz / 2)), typed(mhz_text(tx_hz + 2'300'000))}) {
          const Channel channel = make_channel(request(tx, rx, 21.4, step));
          for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
            std::vector<ChannelWarning> found;
            add_side_warnings(found, *side, channel.pass.mode);
            if (found.empty()) continue;
            ++warned;
            ASSERT_TRUE(side_may_warn(*side))
                << tx_hz << " Hz, step " << step << ", " << found[0].text;
          }
        }
      }
    }
  }
  EXPECT_GT(warned, 100U);  // the sweep reaches sides with warnings
}

TEST(Channel, AChannelWorkedIntoARecordInUseIsTheChannelMadeNew) {
  const ChannelRequest quiet = request(typed("440.0125"), typed("445.0125"));
  const Channel fresh = make_channel(quiet);
  const Board open_zero =
      found_board("reversed-dip-open-zero", {std::string(VARN_SOURCE_DIR) + "/boards"});
  const std::vector<std::pair<const Board*, ChannelRequest>> before{
      {&default_board(), request(typed("146.5225"), typed("150.01"), 21.4, 5)},
      {&default_board(), request(typed("1023.99"), 0)},
      {&open_zero, request(typed("50.0125"), 0)}};
  for (const auto& [board, earlier] : before) {
    std::optional<Channel> record = make_board_channel(*board, earlier);
    ASSERT_TRUE(record.has_value());
    make_channel(quiet, *record);
    EXPECT_FALSE(record->board.has_value());
    for (const auto& [got, want] : {std::pair{&record->transmit, &fresh.transmit},
                                    std::pair{&record->receive, &fresh.receive}}) {
      EXPECT_FALSE(got->count.has_value());
      EXPECT_EQ(got->open, want->open);
      EXPECT_EQ(got->report_open, want->report_open);
      EXPECT_EQ(got->achieved_mhz, want->achieved_mhz);
      EXPECT_EQ(got->links.open_digit(), want->links.open_digit());
      for (const auto& [got_field, want_field] : {std::pair{&got->links.n(), &want->links.n()},
                                                  std::pair{&got->links.a(), &want->links.a()}}) {
        EXPECT_EQ(got_field->digits, want_field->digits);
        EXPECT_TRUE(std::ranges::equal(got_field->names, want_field->names));
      }
    }
    EXPECT_EQ(record->warnings.size(), fresh.warnings.size());
    EXPECT_EQ(record->pass.mode, fresh.pass.mode);
  }
}

// A channel's frequencies asked, its report digits and the names of its links are the
// dialogue's, simplex or not: in every mode, with steps that pick the report's table as
// the mode does and steps that do not, below the IF and above what the links hold.
TEST(Channel, TheFrequenciesAskedTheReportAndTheLinksAreTheDialogues) {
  struct Case {
    double first_mhz;
    double last_mhz;
    double if_mhz;
    double step_khz;
  };
  const Case cases[] = {{200, 1100, 0, 0},     {100, 199.99, 21.4, 5}, {0.5, 199.99, 10.7, 6.25},
                        {100, 199.99, 0, 7},   {100, 199.99, 0, 10},   {100, 199.99, 45, 12.5},
                        {100, 199.99, 0, 2.5}, {10, 40, 21.4, 6.25},   {190, 199.99, 0, 0.05}};
  for (const Case& c : cases) {
    // Steps of 37.1 kHz, which fall on and between the rasters.
    const auto steps = static_cast<int>((c.last_mhz - c.first_mhz) / 0.0371);
    for (int k = 0; k <= steps; ++k) {
      const double tx = c.first_mhz + k * 0.0371;
      for (const double rx : {tx + 4.9, tx}) {
        const Channel channel = make_channel(request(tx, rx, c.if_mhz, c.step_khz));
        ASSERT_EQ(channel.transmit.asked_mhz, ExactDecimal::from_shortest(tx)) << tx << " MHz";
        ASSERT_EQ(channel.receive.asked_mhz, ExactDecimal::from_shortest(rx)) << rx << " MHz";
        for (const auto& [side, links] : {std::pair{&channel.transmit, &channel.chart.transmit},
                                          std::pair{&channel.receive, &channel.chart.receive}}) {
          const BitString report = report_a_bits(channel.pass.inputs, channel.pass.mode, *links);
          ASSERT_EQ(side->report_a_bits.view(), report.view()) << tx << " MHz, step " << c.step_khz;
          ASSERT_EQ(side->open, open_links(links->n_bits, links->a_bits)) << tx << " MHz";
          ASSERT_EQ(side->report_open, open_links(links->n_bits, report)) << tx << " MHz";
        }
      }
    }
  }
}

// The board `default` gives both sides the same N, A, links and achieved frequency.
void check_default_board(RasterCheck& check, const Channel& channel, const ChannelRequest& req,
                         const std::string& where) {
  const std::optional<Channel> on_board = make_board_channel(default_board(), req);
  if (!on_board || on_board->board->mode != mode_name(channel.pass.mode)) {
    check.fail("default board's mode", where);
    return;
  }
  for (const Side side : {Side::Transmit, Side::Receive}) {
    const ChannelSide& a = side == Side::Transmit ? channel.transmit : channel.receive;
    const ChannelSide& b = side == Side::Transmit ? on_board->transmit : on_board->receive;
    if (a.n != b.n || a.a != b.a) check.fail("default board's N and A", where);
    if (a.links.n().digits != b.links.n().digits || a.links.a().digits != b.links.a().digits ||
        a.open != b.open)
      check.fail("default board's links", where);
    if (a.achieved_mhz != b.achieved_mhz) check.fail("default board's frequency", where);
  }
}

// One channel: chart gives back the frequency asked without off-raster; decode of its
// links gives the same frequency; check of its links matches, and of each single link
// flipped differs, naming exactly that link; and the board `default` gives the same.
void check_channel(RasterCheck& check, Side side, Mode mode, const ChannelRequest& req,
                   std::int64_t asked_hz) {
  check.count();
  const std::string where = mhz_text(asked_hz);
  const Channel channel = make_channel(req);
  check_default_board(check, channel, req, where);
  const ChannelSide& s = side == Side::Transmit ? channel.transmit : channel.receive;
  if (channel.pass.mode != mode) check.fail("mode", where);
  if (s.achieved_mhz != mhz_of_hz(asked_hz))
    check.fail("achieved " + s.achieved_mhz.to_string(), where);
  for (const ChannelWarning& w : channel.warnings)
    if (w.side == side && w.code == warning_code::off_raster) check.fail("off-raster", where);

  DecodeRequest decode;
  decode.mode = mode;
  decode.if_mhz = req.typed.if_mhz;
  decode.step_khz = mode == Mode::Step6k25 ? 0 : req.typed.step_khz;
  decode.transmit = digits_of(channel.transmit);
  decode.receive = digits_of(channel.receive);
  const DecodedBoard board = decode_links(decode);
  const DecodedSide& d = side == Side::Transmit ? board.transmit : *board.receive;
  if (d.achieved_mhz != s.achieved_mhz) check.fail("decode " + d.achieved_mhz.to_string(), where);

  const LinkDigits needed = digits_of(s);
  if (!check_side(links_of(needed), links_of(needed)).matches)
    check.fail("check of its own links", where);
  for (std::size_t i = 0; i < n_link_count + a_link_count; ++i) {
    LinkDigits board_now = needed;
    const bool n = i < n_link_count;
    const std::size_t index = n ? i : i - n_link_count;
    BitString& bits = n ? board_now.n_bits : board_now.a_bits;
    bits = flipped(bits, index);
    const SideCheck result = check_side(links_of(needed), links_of(board_now));
    const std::string_view name = n ? n_link_name(index) : a_link_name(index);
    const bool was_open = (n ? needed.n_bits : needed.a_bits)[index] == '1';
    const std::vector<std::string_view> expected{name};
    if (result.matches || (was_open ? result.to_open : result.to_close) != expected ||
        !(was_open ? result.to_close : result.to_open).empty())
      check.fail("check with " + std::string(name) + " flipped", where);
  }
}

TEST(ChannelRaster, HighBandEveryChannel) {
  {
    RasterCheck check("HighBand transmit");
    for (std::int64_t hz = 200'000'000; hz <= 819'187'500; hz += 12'500) {
      check_channel(check, Side::Transmit, Mode::HighBand, request(typed(mhz_text(hz)), 460), hz);
    }
  }
  RasterCheck check("HighBand receive");
  for (std::int64_t f = 0; f <= 819'187'500; f += 12'500) {
    const std::int64_t hz = f + 21'400'000;
    check_channel(check, Side::Receive, Mode::HighBand, request(450, typed(mhz_text(hz))), hz);
  }
}

void low_band_rasters(Mode mode, std::int64_t step_hz, std::int64_t rx_span_hz,
                      const char* step_text) {
  for (const IfCase& if_case : if_cases) {
    const double if_mhz = *if_case.text == '\0' ? 0 : typed(if_case.text);
    const double step = typed(step_text);
    {
      RasterCheck check(std::string("transmit, step ") + step_text + ", IF '" + if_case.text + "'");
      for (std::int64_t hz = step_hz; hz < 200'000'000; hz += step_hz)
        check_channel(check, Side::Transmit, mode, request(typed(mhz_text(hz)), 150, if_mhz, step),
                      hz);
    }
    RasterCheck check(std::string("receive, step ") + step_text + ", IF '" + if_case.text + "'");
    for (std::int64_t f = 0; f <= rx_span_hz; f += step_hz) {
      const std::int64_t hz = f + if_case.nominal_hz;
      check_channel(check, Side::Receive, mode, request(150, typed(mhz_text(hz)), if_mhz, step),
                    hz);
    }
  }
}

// Receive from the IF up to every N count: f to 204.795 MHz (Step5k), 255.99375 MHz
// (Step6k25).
TEST(ChannelRaster, Step5kEveryChannel) { low_band_rasters(Mode::Step5k, 5'000, 204'795'000, "5"); }
TEST(ChannelRaster, Step6k25EveryChannel) {
  low_band_rasters(Mode::Step6k25, 6'250, 255'993'750, "6.25");
}

}  // namespace
}  // namespace varn
