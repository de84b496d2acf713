#pragma once
// From the links open on a board to the frequency they give: the counts N and A, their
// digit texts, and the synthesizer and the transmit or receive frequency, in the mode
// the technician names (the board cannot tell it).

#include <optional>
#include <vector>

#include "calc/channel/channel.hpp"
#include "calc/channel/channel_warnings.hpp"
#include "calc/links/exact_decimal.hpp"
#include "calc/links/link_chart.hpp"
#include "calc/links/link_names.hpp"
#include "calc/links/side_links.hpp"

namespace varn {

struct DecodeRequest {
  Mode mode = Mode::HighBand;
  double if_mhz = 0;    // 0: the dialogue's default
  double step_khz = 0;  // 0: 5
  bool if_given = false;
  bool step_given = false;
  LinkDigits transmit;
  std::optional<LinkDigits> receive;
};

struct DecodedSide {
  Side side = Side::Transmit;
  std::int64_t n = 0;
  std::int64_t a = 0;                 // 0 without an A field
  std::optional<ExactDecimal> count;  // on a board: the count the links give
  SideLinks links;
  LinkNameList open;
  ExactDecimal synth_khz;
  ExactDecimal achieved_mhz;
};

struct DecodedBoard {
  Mode mode = Mode::HighBand;         // of the dialogue's modes; on a board see `board`
  PassInputs inputs;                  // the IF and the step used (0 in HighBand); no frequencies
  std::optional<BoardWorking> board;  // decoded in a mode of a board
  DecodedSide transmit;
  std::optional<DecodedSide> receive;
  std::vector<ChannelWarning> warnings;
};

[[nodiscard]] DecodedBoard decode_links(const DecodeRequest& request);

}  // namespace varn
