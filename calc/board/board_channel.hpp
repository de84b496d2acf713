#pragma once
// A channel, a decoded board and a technician's list of links in the terms of a board
// (board.hpp), as the same records the dialogue's modes give (Channel, DecodedBoard,
// SideLinks), so that every writer and the board check take them alike. The board
// must outlive them: their names are views into it.

#include <optional>
#include <string>
#include <string_view>

#include "calc/board/board.hpp"
#include "calc/channel/channel.hpp"
#include "calc/channel/channel_check.hpp"
#include "calc/channel/channel_reach.hpp"
#include "calc/channel/link_decode.hpp"
#include "calc/links/side_links.hpp"

namespace varn {

// The entries as a board takes them: receive 0 is the transmit frequency, IF 0 the
// default 10.7, step 0 the default 5.
[[nodiscard]] PassInputs settle_board_entries(const PassInputs& typed);

// How the board would work the channel out (its mode, IF and step), without working it
// out; none when no mode takes it.
[[nodiscard]] std::optional<BoardWorking> board_working(const Board& board,
                                                        const ChannelRequest& request);

// The channel in the first mode of the board that takes its transmit frequency and
// step; none when no mode does. An IF given that the mode does not use is `ignored`;
// each side can be `negative`, `saturated`, `off-raster` and `swallow`.
[[nodiscard]] std::optional<Channel> make_board_channel(const Board& board,
                                                        const ChannelRequest& request);

// A frequency no link setting of the board comes near, as reach_fault() has it for the
// dialogue's modes: beyond twice the highest the side's links give in the mode that
// takes the channel, or a transmit frequency below zero. None when no mode takes it.
[[nodiscard]] std::optional<ReachFault> board_reach_fault(const Board& board,
                                                          const PassInputs& typed, Side side);

// "no mode of board B takes transmit 450 MHz at step 5 kHz", and the same as the
// warning `no-mode` about the entries, for a channel that is then not charted.
[[nodiscard]] std::string no_mode_text(const Board& board, const PassInputs& typed);
[[nodiscard]] ChannelWarning no_mode_warning(const Board& board, const PassInputs& typed);

struct BoardLinksReading {
  bool accepted = false;
  SideLinks links;    // when accepted
  std::string error;  // when not: what was not understood
};

// The links open on one side of a board in that mode: their names separated by commas
// or blanks (either case; an empty text for none open), or the fields' digits as the
// board shows them, "N:A" (nothing after the colon without an A field). A name given
// twice is refused.
[[nodiscard]] BoardLinksReading read_board_links(const BoardMode& mode, std::string_view text);

struct BoardDecodeRequest {
  double if_mhz = 0;  // 0: the default 10.7
  bool if_given = false;
  bool step_given = false;
  SideLinks transmit;
  std::optional<SideLinks> receive;
};

struct BoardDecoding {
  DecodedBoard board;
  std::string error;  // not empty: a BCD digit above 9, naming its links
};

// What the links give in that mode of the board; `swallow` where A is above N, and
// `ignored` for an IF the mode does not use and for a step (which only chooses a mode).
[[nodiscard]] BoardDecoding decode_board_links(const Board& board, const BoardMode& mode,
                                               const BoardDecodeRequest& request);

struct BoardChecking {
  ChannelCheck check;
  std::string error;  // not empty: a side's links hold a BCD digit above 9, named
};

// A board's links against a channel worked out on that board (make_board_channel),
// what they give now decoded in the channel's mode of the board.
[[nodiscard]] BoardChecking check_board_channel(const Board& board, const Channel& channel,
                                                const std::optional<SideLinks>& transmit,
                                                const std::optional<SideLinks>& receive);

}  // namespace varn
