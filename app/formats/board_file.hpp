#pragma once
// A board file: JSON (read with nlohmann/json) that describes a radio's synthesizer and
// its links, the model of calc/board/board.hpp. Its keys are a contract: a key the
// reader does not know is an error, so that a typo never silently changes a radio.
//
//   { "board": NAME, "description": TEXT (optional),
//     "modes": [ { "name": NAME,
//                  "when": { "tx_mhz": [LO|null, HI|null], "step_khz": S },  optional
//                  "reference_khz": R, "modulus": P (optional, 0: one counter),
//                  "n": FIELD, "a": FIELD (exactly with a modulus),
//                  "transmit": { "offset_mhz": X, "multiplier": K },          optional
//                  "receive": { "offset_mhz": X, "multiplier": K,
//                               "if": "low"|"high"|"none", "if_mhz": I|null },
//                  "open": "1"|"0" (optional, "1") } ] }
//   FIELD = { "bits": B, "code": "binary"|"bcd" (optional, binary), "base": C (optional, 0),
//             "invert": DIGITS (optional), "links": [NAME, ...] (optional: N9..N0 style) }
//
// Numbers are read as the decimals they are written as, never through binary
// fractions. Offsets, multipliers and frequencies have at most 9 digits before and
// after the point. What is wrong is said at its place: "modes[1].n.bits: 40 is not 1 to
// 32" (the second mode's N field), "not JSON: line 3, column 5: ...".

#include <optional>
#include <string>
#include <string_view>

#include "calc/board/board.hpp"

namespace varn {

struct BoardFileReading {
  std::optional<Board> board;
  std::string error;  // when there is no board: "PLACE: what is wrong", or "not JSON: ..."
};

[[nodiscard]] BoardFileReading read_board_file(std::string_view text);

}  // namespace varn
