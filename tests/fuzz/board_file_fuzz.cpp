// Fuzz target: a board file read from any bytes, as `--board FILE` reads it, and every
// mode of a board worked out both ways on a few channels.
// - Reading never fails: no exception leaves the run, and a file that is no board
//   says why at a place ("modes[0].n.bits: ...") or as "not JSON: ...".
// - On a board: each channel a mode takes gives links whose decode, in that mode, gives
//   the frequency the chart says they give, whose check against themselves matches,
//   and whose text fits 80 columns and whose JSON parses.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/formats/board_file.hpp"
#include "app/formats/channel_json.hpp"
#include "app/formats/channel_text.hpp"
#include "calc/board/board_channel.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace varn {
namespace {

using fuzz::require;

bool lines_fit(std::string_view text) {
  std::size_t column = 0;
  for (const char c : text) {
    if (c == '\n') {
      column = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++column > 80) {
      return false;
    }
  }
  return true;
}

void work_out(const Board& board, double tx, double rx, std::string_view input) {
  ChannelRequest request;
  request.typed = PassInputs{tx, rx, 0, 0};
  const std::optional<Channel> channel = make_board_channel(board, request);
  if (!channel) return;
  const BoardMode* mode = find_mode(board, channel->board->mode);
  require(mode != nullptr, "the channel's mode is the board's", input);
  BoardDecodeRequest decode;
  decode.transmit = channel->transmit.links;
  decode.receive = channel->receive.links;
  const BoardDecoding decoded = decode_board_links(board, *mode, decode);
  require(decoded.error.empty(), "a chart's own links decode", input);
  require(decoded.board.transmit.achieved_mhz == channel->transmit.achieved_mhz,
          "decode gives the transmit frequency the chart gives", input);
  require(decoded.board.receive->achieved_mhz == channel->receive.achieved_mhz,
          "decode gives the receive frequency the chart gives", input);
  const BoardChecking checked =
      check_board_channel(board, *channel, channel->transmit.links, channel->receive.links);
  require(checked.error.empty() && checked.check.matches, "a chart's own links match", input);
  require(lines_fit(channel_text(*channel)), "the chart's text fits 80 columns", input);
  const nlohmann::json parsed =
      nlohmann::json::parse(json_text(channel_json(*channel)), nullptr, false);
  require(!parsed.is_discarded(), "the chart's JSON parses", input);
}

}  // namespace
}  // namespace varn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varn;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const BoardFileReading reading = read_board_file(input);
  if (!reading.board) {
    require(!reading.error.empty(), "a file that is no board says why", input);
    return 0;
  }
  require(reading.error.empty(), "a board has no error", input);
  for (const double tx : {0.5, 27.185, 146.52, 199.99375, 450.0125, 1296.1})
    work_out(*reading.board, tx, tx + 0.6, input);
  return 0;
}
