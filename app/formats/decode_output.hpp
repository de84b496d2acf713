#pragma once
// `varn decode`'s answer in each format: the mode, then per side decoded N and A with
// their digits, the synthesizer frequency and the frequency the links give.
//   text  the mode line, a table of the sides, the links open on each;
//   csv   a header row and a row per side, with the warnings' codes and texts;
//   json  one object: mode, if_mhz, step_khz, transmit, receive, warnings.

#include <string>

#include "app/formats/channel_json.hpp"
#include "calc/channel/link_decode.hpp"

namespace varn {

[[nodiscard]] std::string decode_text(const DecodedBoard& board);
[[nodiscard]] std::string decode_csv(const DecodedBoard& board);
[[nodiscard]] Json decode_json(const DecodedBoard& board);

}  // namespace varn
