#pragma once
// A channel as one JSON object, the same for every subcommand that shows channels:
// mode, tx_mhz, rx_mhz, if_mhz, step_khz (the values used, in the dialogue's number
// format, as strings; null for the IF and the step at 200 MHz and above), step_from
// (where the step came from, step_source_name(); null at 200 MHz and above), transmit
// and receive (synth_khz, n, a, n_bits, a_bits, open, report_open, achieved_mhz) and
// warnings (side, code, text). A channel that does not transmit has the tx_mhz
// "no transmit" and a null transmit. Worked out on a board, it begins with "board"
// (its name), "mode" is the board's mode, if_mhz the receive side's IF (null for none)
// and step_khz the step as exact decimals, and each side has "count" after synth_khz;
// a and a_bits are null without an A field.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "app/formats/number_text.hpp"
#include "calc/channel/channel.hpp"

namespace varn {

using Json = nlohmann::ordered_json;  // keys stay in the documented order

[[nodiscard]] Json channel_json(const Channel& channel);
// The same object written into `out`, with `warnings` in place of the channel's own;
// `out` may hold another channel's object, whose nodes are reused (for long plans).
void fill_channel_json(Json& out, const Channel& channel,
                       const std::vector<ChannelWarning>& warnings);
[[nodiscard]] Json warnings_json(const std::vector<ChannelWarning>& warnings);
[[nodiscard]] Json names_json(std::span<const std::string_view> names);
// The IF or the step as the object shows it: null where the mode does not use it.
[[nodiscard]] Json entry_json(Mode mode, double value);
// A board's receive IF as the object shows it: null where there is none.
void fill_board_if(Json& slot, const BoardWorking& board);
// A board's whole count: a number, or its digits where it does not fit one.
void fill_count(Json& slot, const ExactDecimal& count);

// The same object as compact text at the end of `out`, byte for byte what the library
// writes of fill_channel_json()'s tree (strings that need it escaped by the library,
// bytes that are not UTF-8 replaced), without building the tree: for long plans (a
// channel worked out on a board through the tree, for its keys of its own).
void append_channel_json(std::string& out, const Channel& channel,
                         const std::vector<ChannelWarning>& warnings);
// Its members alone, without the braces: for an object that has members of its own
// before them (a plan's channel, its location and name first). `entries` (when not
// null) keeps the texts of the IFs and steps met last, from channel to channel.
void append_channel_members(std::string& out, const Channel& channel,
                            const std::vector<ChannelWarning>& warnings,
                            NumberTexts* entries = nullptr);
// A string as compact JSON at the end of `out`, as the library writes it.
void append_json_string(std::string& out, std::string_view text);
// Warnings as the compact text of warnings_json()'s array, at the end of `out`.
void append_json_warnings(std::string& out, const std::vector<ChannelWarning>& warnings);
// A channel's "location" and "name" members as compact text, without braces:
// "location":4,"name":"Rptr 4".
void append_name_members(std::string& out, std::int64_t location, std::string_view name);

// The object as the subcommands write it: indented, one line end at the end.
[[nodiscard]] std::string json_text(const Json& object);

}  // namespace varn
