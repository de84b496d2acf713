/*
 * Writes a channel for people to read: a line saying how it was worked out, a table with a row per
 * side, then a table of the open links. Warnings are worded separately, as a wrapped block for the
 * end of an answer or as lines for standard error. The two frequency functions at the end append
 * to a caller's string and return where the text stands, so that the transmit text can serve again
 * for the receive side.
 */
#include "app/formats/channel_text.hpp"

#include "app/formats/text_table.hpp"
#include "calc/links/link_names.hpp"
#include "console/program_name.hpp"

namespace varn {
namespace {

// The columns of the links are the side's own: a field's heading names its first and
// last link, and a counter without an A field has no A columns. A board's side has
// its whole count too.
TextRow side_head(const ChannelSide& side) {
  TextRow head{"side", "asked MHz", "synth kHz"};
  if (side.count) head.emplace_back("count");
  head.insert(head.end(), {"N", field_heading(side.links.n())});
  if (side.links.has_a()) head.insert(head.end(), {"A", field_heading(side.links.a())});
  head.emplace_back("achieved MHz");
  return head;
}

// Cells follow the order and the two conditions of side_head(): six at least, nine with both a
// whole count and an A field. Change the two together, or values end up under the wrong heading.
TextRow side_row(const ChannelSide& side) {
  TextRow row{std::string(side_name(side.side)), side.asked_mhz.to_string(),
              side.synth_khz.to_string()};
  if (side.count) row.push_back(side.count->to_string());
  row.insert(row.end(), {std::to_string(side.n), std::string(side.links.n().digits.view())});
  if (side.links.has_a())
    row.insert(row.end(), {std::to_string(side.a), std::string(side.links.a().digits.view())});
  row.push_back(side.achieved_mhz.to_string());
  return row;
}

}  // namespace

std::string names_text(std::span<const std::string_view> names) {
  const std::string list = blank_separated(names);
  return list.empty() ? "none" : list;
}

std::string mode_line(Mode mode, const PassInputs& inputs) {
  std::string out = "mode " + std::string(mode_name(mode));
  // Returns before the terms are worked out, since neither an IF nor a step is shown for this
  // mode.
  if (mode == Mode::HighBand) return out + " (200 MHz and above: no IF, no step)";
  const ChannelTerms terms = channel_terms(inputs);
  out += ", IF " + terms.if_mhz.to_string() + " MHz";
  // Compares values, so an IF entered as exactly the default is marked as the default too;
  // board_line() goes by a flag instead.
  if (inputs.if_mhz == default_if_mhz) out += " (the default)";
  out +=
      mode == Mode::Step6k25 ? ", step 6.25 kHz" : ", step " + terms.step_khz.to_string() + " kHz";
  // Wrapped, so that a long IF or step stays within the line; the last line end is the
  // caller's.
  std::string lines = wrapped_text("", out, 5);
  lines.pop_back();
  return lines;
}

std::string board_line(const BoardWorking& board) {
  std::string out =
      "board " + std::string(board.board) + ", mode " + std::string(board.mode) + ", ";
  if (board.if_mhz) {
    out += "IF " + board.if_mhz->to_string() + " MHz";
    if (board.if_default) out += " (the default)";
  } else {
    out += "no IF";
  }
  if (board.step_khz) out += ", step " + board.step_khz->to_string() + " kHz";
  // As in mode_line(): wrapped at an indent of 5, then the last line end is dropped because the
  // caller adds its own.
  std::string lines = wrapped_text("", out, 5);
  lines.pop_back();
  return lines;
}

std::string setting_line(const Channel& channel) {
  return channel.board ? board_line(*channel.board)
                       : mode_line(channel.pass.mode, channel.pass.inputs);
}

std::string channel_text(const Channel& channel) {
  std::string out = setting_line(channel) + "\n\n";
  // Both rows stand under the transmit side's headings, so the receive side has to match it in
  // having a count and an A field.
  out += text_table(side_head(channel.transmit),
                    {side_row(channel.transmit), side_row(channel.receive)});
  out += "\n";
  std::vector<TextRow> links;
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    links.push_back({"open on " + std::string(side_name(side->side)), names_text(side->open)});
  }
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    // The report's links get a row only where they differ from the open ones, so the table has two
    // to four rows, transmit before receive in each group.
    if (side->report_open != side->open) {
      links.push_back(
          {"printed report, " + std::string(side_name(side->side)), names_text(side->report_open)});
    }
  }
  return out + text_table(links);
}

std::string warning_text(const ChannelWarning& warning) {
  std::string out;
  append_warning_text(out, warning);
  return out;
}

void append_warning_text(std::string& out, const ChannelWarning& warning) {
  out += warning.code;
  if (warning.side) {
    out += ", ";
    out += side_name(*warning.side);
  }
  out += ": ";
  out += warning.text;
}

std::string warning_block(const std::vector<ChannelWarning>& warnings) {
  // Without this, an answer with no warnings would still end in a blank line.
  if (warnings.empty()) return {};
  std::string out = "\n";
  for (const ChannelWarning& warning : warnings)
    out += wrapped_text("! ", warning_text(warning), 2);
  return out;
}

std::string warning_lines(const std::vector<ChannelWarning>& warnings) {
  std::string out;
  // Unlike warning_text(), the side comes first and the code last, in parentheses, and nothing is
  // wrapped: each warning adds one line end of its own.
  for (const ChannelWarning& warning : warnings) {
    out.append(program_name).append(": ");
    if (warning.side) out.append(side_name(*warning.side)).append(": ");
    out.append(warning.text).append(" (").append(warning.code).append(")\n");
  }
  return out;
}

WrittenDecimal append_transmit_frequency_text(std::string& out, const Channel& channel) {
  return append_number_text_of(out, channel.pass.inputs.tx_mhz, channel.transmit.asked_mhz);
}

WrittenDecimal append_receive_frequency_text(std::string& out, const Channel& channel,
                                             const WrittenDecimal& transmit_text) {
  const PassInputs& inputs = channel.pass.inputs;
  // The transmit text is reused only if the channel transmits, as otherwise the caller may have
  // written none. It has to stand in this same out already, so append_transmit_frequency_text()
  // goes first.
  if (channel.transmits && same_number(inputs.rx_mhz, inputs.tx_mhz)) {
    return append_written(out, transmit_text);
  }
  return append_number_text_of(out, inputs.rx_mhz, channel.receive.asked_mhz);
}

}  // namespace varn
