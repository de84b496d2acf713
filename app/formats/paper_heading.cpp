/*
 * Makes the short texts that date a page and state its mode, IF and step, for the whole plan or
 * for one channel's cell. Both setting_cell overloads turn their values into decimal texts and
 * pass them to if_and_step_cell, which tries shorter wordings before anything is cut. A channel
 * without a board goes through the overload for its pass.
 */
#include "app/formats/paper_heading.hpp"

#include <array>
#include <utility>

#include "app/formats/channel_text.hpp"
#include "app/formats/name_cells.hpp"
#include "calc/channel/channel.hpp"
#include "calc/links/achieved_frequency.hpp"

namespace varn {

std::string iso_date(std::time_t when, bool utc) {
  std::tm parts{};
  // The reentrant calls fill the local `parts`, not a shared buffer; a time they cannot convert
  // gives an empty date.
  if ((utc ? gmtime_r(&when, &parts) : localtime_r(&when, &parts)) == nullptr) return "";
  std::array<char, 32> text{};
  const std::size_t size = std::strftime(text.data(), text.size(), "%Y-%m-%d", &parts);
  return std::string(text.data(), size);
}

std::string setting_line(const std::optional<SettledPass>& shared) {
  if (shared) return mode_line(shared->mode, shared->inputs);
  return "mode, IF and step per channel";
}

namespace {

// The longest form that fits: with units, without, shortest.
std::string if_and_step_cell(const std::string& if_mhz, const std::string& step_khz,
                             std::size_t width) {
  // Longest first, so the first that fits wins: IF 21.4 and step 5 take 23, 15 or 10 characters.
  for (const auto& [between, after] :
       {std::pair{" MHz, step ", " kHz"}, std::pair{", step ", ""}, std::pair{" ", "k"}}) {
    std::string text = "IF ";
    text.append(if_mhz).append(between).append(step_khz).append(after);
    if (text.size() <= width) return text;
  }
  // Below that the labels go too, "21.4/5", and only this last form may be cut.
  return cut_name(if_mhz + "/" + step_khz, width);
}

}  // namespace

std::string setting_cell(const SettledPass& pass, std::size_t width) {
  if (pass.mode == Mode::HighBand) return cut_name(std::string(mode_name(pass.mode)), width);
  const ChannelTerms terms = channel_terms(pass.inputs);
  // In this mode the cell shows 6.25 whatever step the terms hold.
  const std::string step_khz = pass.mode == Mode::Step6k25 ? "6.25" : terms.step_khz.to_string();
  return if_and_step_cell(terms.if_mhz.to_string(), step_khz, width);
}

std::string setting_cell(const Channel& channel, std::size_t width) {
  if (!channel.board) return setting_cell(channel.pass, width);
  const BoardWorking& board = *channel.board;
  const std::string step_khz = board.step_khz.value_or(ExactDecimal{}).to_string();
  if (!board.if_mhz) {
    const std::string text = "step " + step_khz + " kHz";
    // The words go before any digit is cut: "step 12.5 kHz" needs 13 columns, else "12.5" stands
    // alone.
    return cut_name(text.size() <= width ? text : step_khz, width);
  }
  return if_and_step_cell(board.if_mhz->to_string(), step_khz, width);
}

}  // namespace varn
