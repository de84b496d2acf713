#pragma once
// CHIRP's generic CSV as CHIRP itself writes it, so that a plan or a board as it is can
// be loaded back into CHIRP and from there into the radio: the 21 columns of CHIRP since
// 2023, CR LF line ends, a field quoted only where it must be (a comma, a quote or a line
// end in it), frequencies as "%i.%06i" MHz in whole hertz. The frequencies are those the
// links really give: Frequency the achieved receive frequency, Duplex and Offset from the
// achieved transmit frequency ("" when it is the same, with the input row's Offset, as
// CHIRP keeps it, or 0.000000; "+" or "-" and the difference; "split" and the frequency
// itself where the input row had split; "off" for a channel that does not transmit). TStep is the
// step worked below 200 MHz when it is 5 or 6.25; the other columns come from the CHIRP input row,
// or are CHIRP's defaults. Comments stay in their place among the channels. Example: a plain row
// 146.34 / 146.94 MHz gives
//   1,,146.940000,-,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "calc/channel/link_decode.hpp"
#include "calc/links/exact_decimal.hpp"
#include "calc/plan/channel_plan.hpp"

namespace varn {

// "146.520000" for 146.52 MHz: whole hertz, half a hertz away from zero.
[[nodiscard]] std::string chirp_frequency(const ExactDecimal& mhz);

// The file has no room for a channel's warnings: each is told to `warnings` with its
// row's line, and so is each row left out because no mode of the board takes it.
[[nodiscard]] std::unique_ptr<PlanWriter> make_chirp_writer(PlanWriter::Sink sink,
                                                            ProblemReport warnings);

// A decoded board as one CHIRP channel at Location 1; its receive side is needed.
[[nodiscard]] std::string decode_chirp(const DecodedBoard& board);

}  // namespace varn
