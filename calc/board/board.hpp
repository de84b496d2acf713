#pragma once
// A board: a radio's synthesizer and its programming links, described once (a board
// file, read in app/formats/board_file) and worked out both ways, exactly in decimal,
// never in binary fractions. This header is the whole meaning of a board; the files
// beside it apply it (board_arithmetic: one side; board_channel: a channel, a decoded
// or checked board).
//
// A board has modes; the first mode whose condition fits the transmit frequency and
// the step is used (LO <= tx < HI, either end open; step equal to S; no condition:
// always). For one side of a channel, asked for the frequency f in MHz:
//   1. Synthesizer frequency f_s = (f + offset_mhz + T) / multiplier, where T is -IF
//      for an IF "low", +IF for "high", 0 for "none" (and always 0 on the transmit
//      side). IF is the mode's if_mhz; where it has none, the IF given (--if, the plan
//      row's), else 10.7.
//   2. Count M = floor(f_s x 1000 / reference_khz).
//   3. With a modulus P (a dual-modulus prescaler P/P+1): N = M div P, A = M mod P;
//      without: N = M, and there is no A.
//   4. Each field's programmed value is its count less `base`, coded in `bits` digits,
//      most significant first: binary, or BCD (four digits per decimal digit). A value
//      beyond the field gives all ones (binary) or all nines (BCD) and the warning
//      `saturated`; below zero (also for an f_s below zero) all zeros and `negative`.
//   5. `invert` complements the digits it marks with 1.
//   6. `links` names each digit's link, most significant first; a link is open where
//      its digit equals the mode's open digit ("1", or "0" on boards where a link in
//      place stands for 1).
//   7. Back: links -> digits -> undo invert, code and base -> M = P N + A (or N) ->
//      f = M x reference_khz / 1000 x multiplier - offset_mhz - T, the frequency the
//      links give (achieved_mhz). More than half a hertz from f is `off-raster`; with a
//      modulus, A above N is `swallow` (the counter cannot divide by that count). A BCD
//      digit above 9 read back from links is an error that names the link group.
// Example: the built-in board `default` is the dialogue's own three modes in this form;
// HighBand (tx >= 200, reference 12.5 kHz, modulus 64, receive IF low 21.4 MHz) gives
// 450.0125 MHz the count 36001, N 562 (1000110010), A 33 (100001).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/links/exact_decimal.hpp"

namespace varn {

enum class FieldCode { Binary, Bcd };

// One counter's digits on the board.
struct BoardField {
  int bits = 0;                        // 1 to 32; a multiple of 4 for BCD
  FieldCode code = FieldCode::Binary;  //
  std::int64_t base = 0;               // programmed value = count - base
  std::string invert;                  // empty, or `bits` digits: 1 complements that digit
  std::vector<std::string> links;      // a name per digit, most significant first
};

enum class IfPlacement { None, Low, High };

// What lies between a side's frequency and its synthesizer (rule 1).
struct SideConversion {
  ExactDecimal offset_mhz;
  ExactDecimal multiplier = ExactDecimal::from_integer(1);
  IfPlacement if_placement = IfPlacement::None;  // always None on the transmit side
  std::optional<ExactDecimal> if_mhz;            // none: the IF given, else 10.7
};

// When a mode is used: each part given must fit; none given, always.
struct ModeCondition {
  std::optional<ExactDecimal> tx_from_mhz;   // LO: tx at or above
  std::optional<ExactDecimal> tx_below_mhz;  // HI: tx below
  std::optional<ExactDecimal> step_khz;      // the step equal to this
};

struct BoardMode {
  std::string name;
  ModeCondition when;
  ExactDecimal reference_khz;  // the synthesizer's step at the counter, above 0
  std::uint32_t modulus = 0;   // P of a P/P+1 prescaler (2 to 65536), or 0: one counter
  BoardField n;
  std::optional<BoardField> a;  // exactly when there is a modulus
  SideConversion transmit;
  SideConversion receive;
  char open = '1';  // the digit an open link stands for
};

struct Board {
  std::string name;
  std::string description;
  std::vector<BoardMode> modes;  // at least one
};

// What is wrong with a board, at its place in the file's own words: "modes[1].n.bits"
// (the second mode's N field; modes counted from 0).
struct BoardProblem {
  std::string place;
  std::string what;
};

// The first rule of the model a board breaks, or none: a mode and a name for each,
// bits 1 to 32 (BCD a multiple of 4), invert and links of one per digit (invert of 0
// and 1, link names unique within a mode and without blanks, commas or colons), a
// modulus 0 or 2 to 65536 with an A field exactly when it is not 0, a reference and a
// multiplier above 0, a base of at most 2^32 either way, a tx range that is not empty
// and a step above 0.
[[nodiscard]] std::optional<BoardProblem> first_problem(const Board& board);

// The names a field's links get when the board names none: "N9" ... "N0" for the
// letter N and 10 bits.
[[nodiscard]] std::vector<std::string> default_link_names(char letter, int bits);

// The first mode whose condition fits, or none.
[[nodiscard]] const BoardMode* choose_mode(const Board& board, const ExactDecimal& tx_mhz,
                                           const ExactDecimal& step_khz);
// The mode of that name (exactly as written), or none.
[[nodiscard]] const BoardMode* find_mode(const Board& board, std::string_view name);

}  // namespace varn
