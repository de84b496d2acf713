#include "app/formats/channel_json.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/formats/board_file.hpp"
#include "calc/board/board_channel.hpp"

namespace varn {
namespace {

std::string library_text(const Channel& channel, const std::vector<ChannelWarning>& warnings) {
  Json tree;
  fill_channel_json(tree, channel, warnings);
  return tree.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The text written straight against the library's text of the tree, for channels of
// every mode, with and without a transmit side, of every warning, and for warning
// texts that JSON must escape.
TEST(ChannelJson, TheCompactTextIsTheLibrarysTextOfTheTree) {
  std::mt19937 random(20240504);
  const double steps[] = {0, 5, 6.25, 12.5, 0.001};
  const double ifs[] = {0, 10.7, 21.4, 45, 1e-300};
  for (int round = 0; round < 3000; ++round) {
    ChannelRequest request;
    const int k = static_cast<int>(random() % 8000);
    switch (round % 4) {
      case 0:
        request.typed.tx_mhz = 400 + k * 0.0125 + (round % 7 == 0 ? 0.003 : 0);
        request.typed.rx_mhz = 405 + k * 0.0125;
        break;
      case 1:
        request.typed.tx_mhz = 136 + k * 0.005;
        break;
      case 2:
        request.typed.tx_mhz = 150 + k * 0.00625;
        request.typed.rx_mhz = round % 3 == 0 ? 0.5 : 155 + k * 0.00625;
        break;
      default:
        request.typed.tx_mhz = 30 + k * 0.02;
        request.typed.rx_mhz = 899.341;
        break;
    }
    request.typed.if_mhz = ifs[random() % 5];
    request.typed.step_khz = steps[random() % 5];
    request.if_given = random() % 2 == 0;
    request.step_given = random() % 2 == 0;
    request.receive_only = round % 9 == 0;
    const Channel channel = make_channel(request);
    std::vector<ChannelWarning> warnings = channel.warnings;
    if (round % 5 == 0) {
      warnings.push_back({Side::Receive, "band", "a \"quoted\" \\ text\twith\ncontrols"});
      warnings.push_back({std::nullopt, "x", "bytes that are not UTF-8: \xff\xc3 and \xc3\xa9"});
    }
    std::string written;
    append_channel_json(written, channel, warnings);
    ASSERT_EQ(written, library_text(channel, warnings)) << "round " << round;
  }
}

// The same on every board of the source tree: its own keys (board, count, the board's
// IF and step) are the tree's too.
TEST(ChannelJson, TheCompactTextOfABoardsChannelIsTheLibrarysTextOfTheTree) {
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VARN_SOURCE_DIR) + "/boards")) {
    std::ifstream in(entry.path());
    const BoardFileReading reading =
        read_board_file(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(reading.board) << entry.path() << ": " << reading.error;
    int charted = 0;
    // Far beyond the links too (saturated, negative counts), and without a transmit side.
    for (const double tx : {0.5, 29.6, 146.52, 150.00625, 450.0125, 470.1, 899.341, 5000.0}) {
      for (const bool receive_only : {false, true}) {
        ChannelRequest request;
        request.typed = PassInputs{tx, tx + 5, 0, 0};
        request.receive_only = receive_only;
        const std::optional<Channel> channel = make_board_channel(*reading.board, request);
        if (!channel) continue;
        ++charted;
        std::vector<ChannelWarning> warnings = channel->warnings;
        warnings.push_back({Side::Transmit, "x", "a \"quoted\" text and \xff\xc3 not UTF-8"});
        std::string written;
        append_channel_json(written, *channel, warnings);
        EXPECT_EQ(written, library_text(*channel, warnings)) << entry.path() << " " << tx;
      }
    }
    EXPECT_GT(charted, 0) << entry.path();
  }
}

// Link names that JSON must escape (a quote, a backslash) or that are not ASCII,
// written by the library's rules like any other text of a board.
TEST(ChannelJson, LinkNamesThatNeedEscapesAreTheLibrarysText) {
  const std::string names[] = {"\\\"M8\\\"", "M\\\\4", "M2", "M1", "C\\u00e9", "C4"};
  std::string links;
  for (const std::string& name : names) links += (links.empty() ? "\"" : ", \"") + name + "\"";
  for (const char* extra : {"C2", "C1", "X8", "X4", "X2", "X1", "U8", "U4", "U2", "U1"}) {
    links += std::string(", \"") + extra + "\"";
  }
  const std::string file = R"({"board": "odd-names", "description": "escapes", "modes": [{
      "name": "VHF", "when": { "tx_mhz": [140, 174] }, "reference_khz": 5,
      "n": { "bits": 16, "code": "bcd", "links": [)" +
                           links + R"(] },
      "transmit": { "offset_mhz": -140 },
      "receive": { "offset_mhz": -130, "if": "low", "if_mhz": 10.7 }}]})";
  const BoardFileReading reading = read_board_file(file);
  ASSERT_TRUE(reading.board) << reading.error;
  for (const double tx : {146.52, 148.88, 150.00625, 173.995}) {
    ChannelRequest request;
    request.typed = PassInputs{tx, tx + 5, 0, 0};
    const std::optional<Channel> channel = make_board_channel(*reading.board, request);
    ASSERT_TRUE(channel) << tx;
    std::string written;
    append_channel_json(written, *channel, channel->warnings);
    EXPECT_EQ(written, library_text(*channel, channel->warnings)) << tx;
  }
}

// A plan summary's channel as its members and warnings written straight, against the
// library's text of the same object: names and texts that JSON must escape, bytes that
// are not UTF-8, warnings with and without a side, none at all.
TEST(ChannelJson, ANamedChannelsMembersAreTheLibrarysText) {
  const std::vector<std::string> names = {"",
                                          "Rptr 4, north",
                                          "a \"quoted\" name \\ here",
                                          "tab\tand\nline",
                                          "bell\x07 and \x1f",
                                          "caf\xe9",
                                          "caf\xc3\xa9 \xe2\x82\xac",
                                          "del\x7f"};
  const std::vector<std::vector<ChannelWarning>> warning_lists = {
      {},
      {{Side::Receive, "receive-only", "receive 440.05 MHz only"}},
      {{std::nullopt, "band", "text \"quoted\" \xff\xc3"}, {Side::Transmit, "x", "\n"}},
  };
  const std::int64_t locations[] = {0, 7, -3, 9223372036854775807};
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (const std::vector<ChannelWarning>& warnings : warning_lists) {
      const std::int64_t location = locations[i % std::size(locations)];
      Json tree;
      tree["location"] = location;
      tree["name"] = names[i];
      tree["warnings"] = warnings_json(warnings);
      std::string written = "{";
      append_name_members(written, location, names[i]);
      written += ",\"warnings\":";
      append_json_warnings(written, warnings);
      written += '}';
      EXPECT_EQ(written, tree.dump(-1, ' ', false, Json::error_handler_t::replace)) << names[i];
    }
  }
}

}  // namespace
}  // namespace varn
