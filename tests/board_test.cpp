// Boards worked out both ways: a table of boards and channels with results worked out
// by hand, one board per layout (the shipped example boards and two small ones of the
// tests' own), and a property over random boards and channels on their rasters.
#include "calc/board/board.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/formats/board_file.hpp"
#include "calc/board/board_arithmetic.hpp"
#include "calc/board/board_channel.hpp"
#include "calc/channel/channel_check.hpp"
#include "calc/links/link_names.hpp"
#include "console/number/number_syntax.hpp"

namespace varn {
namespace {

using Codes = std::vector<std::string>;

Board board_of_text(const std::string& text) {
  const BoardFileReading reading = read_board_file(text);
  EXPECT_TRUE(reading.board.has_value()) << reading.error;
  return reading.board.value_or(Board{});
}

Board shipped_board(const std::string& name) {
  std::ifstream in(std::string(VARN_SOURCE_DIR) + "/boards/" + name + ".json");
  return board_of_text(std::string(std::istreambuf_iterator<char>(in), {}));
}

// A transmitter that triples its synthesizer: its synthesizer frequency has no finite
// decimal off its raster.
const char* const tripler_board = R"({"board": "tripler", "modes": [{"name": "T",
  "reference_khz": 5, "n": {"bits": 15}, "transmit": {"multiplier": 3},
  "receive": {"if": "none"}}]})";

ChannelRequest request(double tx, double rx, double if_mhz = 0) {
  ChannelRequest out;
  out.typed = PassInputs{tx, rx, if_mhz, 0};
  out.if_given = if_mhz != 0;
  return out;
}

Codes codes_of(const Channel& channel, Side side) {
  Codes out;
  for (const ChannelWarning& warning : channel.warnings)
    if (warning.side == side) out.emplace_back(warning.code);
  return out;
}

struct SideExpected {
  const char* n_bits;
  const char* a_bits;  // "" without an A field
  std::int64_t count, n, a;
  const char* open;
  const char* achieved_mhz;
  const char* synth_khz;
  Codes codes;
};

struct HandCase {
  const char* what;
  std::string board;  // a shipped board's name, or a board file's text
  double tx, rx, if_mhz;
  const char* mode;
  SideExpected transmit, receive;
};

// Worked by hand, e.g. the mixer board's transmit side at 450 MHz: f_s = 450 - 322.56 =
// 127.44 MHz, M = 127440 / 5 = 25488 = 63 x 404 + 36; N 404 = 0110010100 with its
// lowest digit inverted: 0110010101; A 36 = 100100; back 25488 x 5 kHz + 322.56 MHz.
const HandCase hand_cases[] = {
    {"63/64 counter, inverted digit, mixer: transmit",
     "dual-modulus-63-64-mixer",
     450,
     460,
     0,
     "UHF",
     {"0110010101", "100100", 25488, 404, 36, "N8 N7 N4 N2 N0 A5 A2", "450", "127440", {}},
     // 460 - 322.56 - 21.4 = 116.04 MHz: 23208 = 63 x 368 + 24.
     {"0101110001", "011000", 23208, 368, 24, "N8 N6 N5 N4 N0 A4 A3", "460", "116040", {}}},
    {"BCD diodes, ranged from 140 and 130 MHz",
     "bcd-diodes",
     146.52,
     146.52,
     0,
     "VHF",
     // 6.52 MHz / 5 kHz = 1304: 0001 0011 0000 0100.
     {"0001001100000100", "", 1304, 1304, 0, "M1 C2 C1 U4", "146.52", "6520", {}},
     // 146.52 - 10.7 - 130 = 5.82 MHz: 1164.
     {"0001000101100100", "", 1164, 1164, 0, "M1 C1 X4 X2 U4", "146.52", "5820", {}}},
    {"BCD beyond its four digits and below zero",
     "bcd-diodes",
     160,
     139.995,
     0,
     "VHF",
     // 20 MHz / 5 kHz = 4000: within. Receive 139.995 - 140.7 < 0: all zeros.
     {"0100000000000000", "", 4000, 4000, 0, "M4", "160", "20000", {}},
     {"0000000000000000", "", 0, 0, 0, "", "140.7", "-705", {"negative", "off-raster"}}},
    {"N - 2, a doubler and high-side injection",
     "high-side-doubler",
     146.52,
     146.5225,
     0,
     "VHF",
     // 73.26 MHz / 2.5 kHz = 29304, programmed 29302 = 0x7276.
     {"0111001001110110",
      "",
      29304,
      29304,
      0,
      "N14 N13 N12 N9 N6 N5 N4 N2 N1",
      "146.52",
      "73260",
      {}},
     // 146.5225 + 10.7 = 157.2225 MHz: 62889, programmed 62887 = 0xF5A7.
     {"1111010110100111",
      "",
      62889,
      62889,
      0,
      "N15 N14 N13 N12 N10 N8 N7 N5 N2 N1 N0",
      "146.5225",
      "157222.5",
      {}}},
    {"reversed DIP switches, open for 0, the IF given",
     "reversed-dip-open-zero",
     40.0125,
     40.0125,
     21.4,
     "LowBand",
     // 3201 = 00110010000001: open where 0.
     {"00110010000001",
      "",
      3201,
      3201,
      0,
      "S14 S13 S10 S9 S7 S6 S5 S4 S3 S2",
      "40.0125",
      "40012.5",
      {}},
     // (40.0125 - 21.4) MHz / 12.5 kHz = 1489.
     {"00010111010001",
      "",
      1489,
      1489,
      0,
      "S14 S13 S12 S10 S6 S4 S3 S2",
      "40.0125",
      "18612.5",
      {}}},
    {"a tripler off its raster",
     tripler_board,
     146.525,
     146.52,
     0,
     "T",
     // 146.525 / 3 = 48.841666... MHz: 9768 counts of 5 kHz, back 146.52 MHz.
     {"010011000101000",
      "",
      9768,
      9768,
      0,
      "N13 N10 N9 N5 N3",
      "146.52",
      "48841.666666667",
      {"off-raster"}},
     {"111001001111000",
      "",
      29304,
      29304,
      0,
      "N14 N13 N12 N9 N6 N5 N4 N3",
      "146.52",
      "146520",
      {}}},
    {"default: the N field saturates on its own, A as counted",
     "default",
     819.2,
     21.4125,
     0,
     "HighBand",
     // 65536 = 64 x 1024: N all ones (1023), A 0; back 1023 x 64 x 12.5 kHz.
     {"1111111111",
      "000000",
      65472,
      1023,
      0,
      "N9 N8 N7 N6 N5 N4 N3 N2 N1 N0",
      "818.4",
      "819200",
      {"saturated", "off-raster"}},
     // 12.5 kHz above the IF: count 1 = N 0, A 1, which a dual-modulus counter cannot divide.
     {"0000000000", "000001", 1, 0, 1, "A0", "21.4125", "12.5", {"swallow"}}},
};

Board board_of_case(const HandCase& c) {
  return c.board.starts_with("{") ? board_of_text(c.board) : shipped_board(c.board);
}

void expect_side(const std::string& what, const ChannelSide& side, const SideExpected& e) {
  EXPECT_EQ(side.links.n().digits, e.n_bits) << what;
  EXPECT_EQ(side.links.a().digits, e.a_bits) << what;
  ASSERT_TRUE(side.count.has_value()) << what;
  EXPECT_EQ(side.count->to_string(), std::to_string(e.count)) << what;
  EXPECT_EQ(side.n, e.n) << what;
  EXPECT_EQ(side.a, e.a) << what;
  EXPECT_EQ(blank_separated(side.open), e.open) << what;
  EXPECT_EQ(side.achieved_mhz.to_string(), e.achieved_mhz) << what;
  EXPECT_EQ(side.synth_khz.to_string(), e.synth_khz) << what;
}

TEST(Board, HandWorkedChannelsOfEachLayoutBothWays) {
  for (const HandCase& c : hand_cases) {
    const Board board = board_of_case(c);
    const std::optional<Channel> channel = make_board_channel(board, request(c.tx, c.rx, c.if_mhz));
    ASSERT_TRUE(channel.has_value()) << c.what;
    ASSERT_TRUE(channel->board.has_value()) << c.what;
    EXPECT_EQ(channel->board->mode, c.mode) << c.what;
    expect_side(std::string(c.what) + ", transmit", channel->transmit, c.transmit);
    expect_side(std::string(c.what) + ", receive", channel->receive, c.receive);
    EXPECT_EQ(codes_of(*channel, Side::Transmit), c.transmit.codes) << c.what;
    EXPECT_EQ(codes_of(*channel, Side::Receive), c.receive.codes) << c.what;

    // Back: the digit texts and the list of open links both give the counts and the
    // frequency again.
    const BoardMode& mode = *find_mode(board, c.mode);
    for (const SideExpected* e : {&c.transmit, &c.receive}) {
      const std::string digits = std::string(e->n_bits) + ":" + e->a_bits;
      const BoardLinksReading by_digits = read_board_links(mode, digits);
      ASSERT_TRUE(by_digits.accepted) << c.what << ": " << by_digits.error;
      const BoardLinksReading by_names = read_board_links(mode, e->open);
      ASSERT_TRUE(by_names.accepted) << c.what << ": " << by_names.error;
      EXPECT_EQ(by_names.links.n().digits, e->n_bits) << c.what;
      EXPECT_EQ(by_names.links.a().digits, e->a_bits) << c.what;
      BoardDecodeRequest decode;
      decode.if_mhz = c.if_mhz;
      decode.transmit = by_digits.links;
      decode.receive = by_names.links;
      const BoardDecoding decoded = decode_board_links(board, mode, decode);
      ASSERT_EQ(decoded.error, "") << c.what;
      for (const DecodedSide* side : {&decoded.board.transmit, &*decoded.board.receive}) {
        // Decoded as a transmit and as a receive side: the digits and counts alike.
        EXPECT_EQ(side->n, e->n) << c.what;
        EXPECT_EQ(side->a, e->a) << c.what;
        EXPECT_EQ(side->count->to_string(), std::to_string(e->count)) << c.what;
      }
      const bool transmit = e == &c.transmit;
      const DecodedSide& same = transmit ? decoded.board.transmit : *decoded.board.receive;
      EXPECT_EQ(same.achieved_mhz.to_string(), e->achieved_mhz) << c.what;
    }
  }
}

TEST(Board, ABcdDigitAboveNineIsAnErrorNamingItsLinks) {
  const Board board = shipped_board("bcd-diodes");
  const BoardLinksReading links = read_board_links(board.modes[0], "M8 M2 U1");
  ASSERT_TRUE(links.accepted);
  BoardDecodeRequest decode;
  decode.transmit = links.links;
  const BoardDecoding decoded = decode_board_links(board, board.modes[0], decode);
  EXPECT_EQ(decoded.error, "--tx: the links M8..M1 stand for 10, which is no BCD digit (0 to 9)");
}

TEST(Board, LinkListsInTheBoardsNames) {
  const Board board = shipped_board("reversed-dip-open-zero");
  const BoardMode& mode = board.modes[0];
  struct Case {
    const char* text;
    const char* digits;  // "" refused
    const char* error;
  };
  const Case cases[] = {
      // Open is 0 here: the links named are the zeros.
      {"", "11111111111111", ""},
      {"s1, S14", "01111111111110", ""},
      {"00110010000001:", "00110010000001", ""},
      {"S15", "", "'S15' is not a link of mode LowBand (S14 to S1)"},
      {"S1 s1", "", "'s1' is named twice"},
      {"0011001000000:", "",
       "'0011001000000:' is not 14 N digits of 0 and 1 as the chart writes them, N:A"},
      {"00110010000001:1", "",
       "'00110010000001:1' is not 14 N digits of 0 and 1 as the chart writes them, N:A"},
  };
  for (const Case& c : cases) {
    const BoardLinksReading reading = read_board_links(mode, c.text);
    EXPECT_EQ(reading.accepted, *c.digits != '\0') << c.text;
    if (reading.accepted) {
      EXPECT_EQ(reading.links.n().digits, c.digits) << c.text;
    }
    EXPECT_EQ(reading.error, c.error) << c.text;
  }
}

TEST(Board, TheFirstModeThatFitsIsUsed) {
  const Board board = shipped_board("default");
  const auto mode_of = [&](double tx, double step) {
    ChannelRequest r = request(tx, 0);
    r.typed.step_khz = step;
    const std::optional<Channel> channel = make_board_channel(board, r);
    return channel ? std::string(channel->board->mode) : std::string("none");
  };
  EXPECT_EQ(mode_of(200, 0), "HighBand");
  EXPECT_EQ(mode_of(199.99375, 6.25), "Step6k25");
  EXPECT_EQ(mode_of(150, 0), "Step5k");
  EXPECT_EQ(mode_of(150, 12.5), "Step5k");
  const Board bcd = shipped_board("bcd-diodes");
  EXPECT_FALSE(make_board_channel(bcd, request(174, 0)).has_value());
  EXPECT_EQ(no_mode_warning(bcd, request(174, 0).typed).text,
            "no mode of board bcd-diodes takes transmit 174 MHz at step 5 kHz: not charted");
}

TEST(Board, EveryShippedBoardReadsAndNamesItselfAfterItsFile) {
  for (const char* name : {"default", "dual-modulus-63-64-mixer", "bcd-diodes", "high-side-doubler",
                           "reversed-dip-open-zero"}) {
    EXPECT_EQ(shipped_board(name).name, name);
  }
}

// ---- Random boards, random channels on their rasters ------------------------------------

struct RandomBoard {
  Board board;
  std::string text;  // for the failure message
};

std::string decimal_text(const char* const* choices, std::size_t count, std::mt19937_64& random) {
  return choices[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
}

// A field of its own shape; A fields hold at least the modulus.
std::string random_field(std::mt19937_64& random, char letter, std::uint32_t at_least) {
  const bool bcd = random() % 4 == 0;
  int bits = 0;
  std::int64_t largest = 0;
  do {
    bits = bcd ? 4 * static_cast<int>(1 + random() % 4) : static_cast<int>(1 + random() % 20);
    largest = 1;
    for (int d = 0; d < (bcd ? bits / 4 : bits); ++d) largest *= bcd ? 10 : 2;
  } while (largest < at_least);
  std::string out = "{\"bits\": " + std::to_string(bits);
  if (bcd) out += ", \"code\": \"bcd\"";
  if (random() % 2 == 0) out += ", \"base\": " + std::to_string(static_cast<int>(random() % 5) - 2);
  if (random() % 2 == 0) {
    std::string invert;
    for (int i = 0; i < bits; ++i) invert += random() % 2 == 0 ? '0' : '1';
    out += ", \"invert\": \"" + invert + "\"";
  }
  if (random() % 2 == 0) {
    out += ", \"links\": [";
    for (int i = 0; i < bits; ++i)
      out +=
          std::string(i == 0 ? "" : ", ") + "\"" + letter + "L" + std::to_string(bits - i) + "\"";
    out += "]";
  }
  return out + "}";
}

RandomBoard random_board(std::mt19937_64& random) {
  static const char* const references[] = {"1", "2.5", "5", "6.25", "12.5", "25"};
  static const char* const offsets[] = {"0", "-322.56", "10.7", "-140", "45.05"};
  static const char* const multipliers[] = {"1", "2", "3"};
  static const char* const ifs[] = {"21.4", "10.7", "45", "null"};
  static const char* const placements[] = {"low", "high", "none"};
  static const std::uint32_t moduli[] = {0, 2, 10, 32, 40, 63, 64, 128};
  const std::uint32_t modulus = moduli[random() % std::size(moduli)];
  std::string mode = "{\"name\": \"R\", \"reference_khz\": " + decimal_text(references, 6, random);
  if (modulus != 0) mode += ", \"modulus\": " + std::to_string(modulus);
  mode += ", \"n\": " + random_field(random, 'N', 1);
  if (modulus != 0) mode += ", \"a\": " + random_field(random, 'A', modulus);
  mode += ", \"transmit\": {\"offset_mhz\": " + decimal_text(offsets, 5, random) +
          ", \"multiplier\": " + decimal_text(multipliers, 3, random) + "}";
  const std::string placement = decimal_text(placements, 3, random);
  mode += ", \"receive\": {\"offset_mhz\": " + decimal_text(offsets, 5, random) +
          ", \"multiplier\": " + decimal_text(multipliers, 2, random) + ", \"if\": \"" + placement +
          "\"";
  if (placement != "none") mode += ", \"if_mhz\": " + decimal_text(ifs, 4, random);
  mode += "}";
  if (random() % 2 == 0) mode += ", \"open\": \"0\"";
  mode += "}";
  RandomBoard out;
  out.text = "{\"board\": \"random\", \"modes\": [" + mode + "]}";
  out.board = board_of_text(out.text);
  return out;
}

std::int64_t largest_value(const BoardField& field) {
  std::int64_t out = 1;
  for (int d = 0; d < (field.code == FieldCode::Bcd ? field.bits / 4 : field.bits); ++d)
    out *= field.code == FieldCode::Bcd ? 10 : 2;
  return out - 1;
}

// A count the fields hold: N and A drawn within them, A below the modulus.
std::optional<ExactDecimal> random_count(const BoardMode& mode, std::mt19937_64& random) {
  const auto draw = [&random](std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(0, high)(random);
  };
  const std::int64_t n = draw(largest_value(mode.n)) + mode.n.base;
  if (!mode.a) return n < 0 ? std::nullopt : std::optional(ExactDecimal::from_integer(n));
  const std::int64_t a =
      draw(std::min<std::int64_t>(largest_value(*mode.a), mode.modulus - 1)) + mode.a->base;
  if (n < 0 || a < 0 || a >= mode.modulus) return std::nullopt;
  return ExactDecimal::from_integer(n).times(mode.modulus) + ExactDecimal::from_integer(a);
}

// The frequency of a count on one side (rule 7), as a technician types it.
std::optional<double> typed_frequency(const BoardMode& mode, Side side, const ExactDecimal& count,
                                      const ExactDecimal& if_mhz) {
  const SideConversion& conversion = side == Side::Transmit ? mode.transmit : mode.receive;
  ExactDecimal t;
  if (side == Side::Receive && conversion.if_placement != IfPlacement::None) {
    const ExactDecimal used = conversion.if_mhz.value_or(if_mhz);
    t = conversion.if_placement == IfPlacement::Low ? -used : used;
  }
  const ExactDecimal f =
      (count * mode.reference_khz * conversion.multiplier).shifted(-3) - conversion.offset_mhz - t;
  const ParsedEntry typed = parse_entry(f.to_string());
  if (!typed.accepted || typed.value == 0 || ExactDecimal::from_shortest(typed.value) != f)
    return std::nullopt;
  return typed.value;
}

TEST(Board, RandomBoardsGiveBackEveryChannelOfTheirRaster) {
  std::mt19937_64 random(19);
  int channels = 0;
  for (int b = 0; b < 300; ++b) {
    const RandomBoard made = random_board(random);
    const Board& board = made.board;
    const BoardMode& mode = board.modes.front();
    for (int c = 0; c < 20; ++c) {
      const bool default_if = random() % 2 == 0;
      const ExactDecimal if_mhz = *ExactDecimal::from_text(default_if ? "10.7" : "21.4");
      const std::optional<ExactDecimal> tx_count = random_count(mode, random);
      const std::optional<ExactDecimal> rx_count = random_count(mode, random);
      if (!tx_count || !rx_count) continue;
      const std::optional<double> tx = typed_frequency(mode, Side::Transmit, *tx_count, if_mhz);
      const std::optional<double> rx = typed_frequency(mode, Side::Receive, *rx_count, if_mhz);
      if (!tx || !rx) continue;
      ++channels;
      const std::string where =
          made.text + " at " + std::to_string(*tx) + "/" + std::to_string(*rx);
      const std::optional<Channel> channel =
          make_board_channel(board, request(*tx, *rx, default_if ? 0 : 21.4));
      ASSERT_TRUE(channel.has_value()) << where;
      for (const ChannelSide* side : {&channel->transmit, &channel->receive}) {
        const ExactDecimal& count = side->side == Side::Transmit ? *tx_count : *rx_count;
        EXPECT_EQ(*side->count, count) << where;
        EXPECT_EQ(side->achieved_mhz, side->asked_mhz) << where;
        for (const ChannelWarning& warning : channel->warnings) {
          EXPECT_FALSE(warning.side == side->side && (warning.code == warning_code::off_raster ||
                                                      warning.code == warning_code::saturated ||
                                                      warning.code == warning_code::negative))
              << where << ": " << warning.text;
        }
      }

      // Decode of the chart's links gives the frequencies back.
      BoardDecodeRequest decode;
      decode.if_mhz = default_if ? 0 : 21.4;
      decode.transmit = channel->transmit.links;
      decode.receive = channel->receive.links;
      const BoardDecoding decoded = decode_board_links(board, mode, decode);
      ASSERT_EQ(decoded.error, "") << where;
      EXPECT_EQ(decoded.board.transmit.achieved_mhz, channel->transmit.achieved_mhz) << where;
      EXPECT_EQ(decoded.board.receive->achieved_mhz, channel->receive.achieved_mhz) << where;

      // Check of the chart's links matches; with one link flipped it differs, naming it.
      const SideLinks& needed = channel->transmit.links;
      const BoardChecking same =
          check_board_channel(board, *channel, needed, channel->receive.links);
      EXPECT_TRUE(same.check.matches) << where;
      ASSERT_EQ(same.error, "") << where;
      EXPECT_EQ(same.check.sides.at(0).board_gives_mhz, channel->transmit.achieved_mhz) << where;
      EXPECT_EQ(same.check.sides.at(1).board_gives_mhz, channel->receive.achieved_mhz) << where;
      const std::size_t flip = random() % needed.size();
      std::string digits;
      for (std::size_t i = 0; i < needed.size(); ++i) {
        const char d = needed[i].digit;
        digits += i == flip ? (d == '1' ? '0' : '1') : d;
      }
      const std::size_t n_size = needed.n().digits.size();
      const SideLinks flipped(
          LinkField{BitString(std::string_view(digits).substr(0, n_size)), needed.n().names},
          LinkField{BitString(std::string_view(digits).substr(n_size)), needed.a().names},
          needed.open_digit());
      const ChannelCheck check = check_board_channel(board, *channel, flipped, std::nullopt).check;
      const SideCheck& side = check.sides.front().check;
      const std::vector<std::string_view> named{needed[flip].name};
      EXPECT_FALSE(check.matches) << where;
      EXPECT_EQ(needed[flip].open ? side.to_open : side.to_close, named) << where;
      EXPECT_TRUE((needed[flip].open ? side.to_close : side.to_open).empty()) << where;
    }
  }
  EXPECT_GT(channels, 3000);
}

}  // namespace
}  // namespace varn
