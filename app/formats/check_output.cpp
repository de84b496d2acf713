/*
 * Renders the result of checking a channel against a board as text, JSON or CSV. Each function
 * starts from the channel's own output in that format and adds one entry per element of
 * `check.sides`, in the order held there. Every `side` pointer is dereferenced untested, so it
 * must be set and still valid.
 */
#include "app/formats/check_output.hpp"

#include <vector>

#include "app/formats/channel_csv.hpp"
#include "app/formats/channel_text.hpp"
#include "app/formats/text_table.hpp"
#include "calc/links/link_names.hpp"

namespace varn {

std::string check_text(const Channel& channel, const ChannelCheck& check) {
  std::vector<TextRow> rows;
  for (const CheckedSide& s : check.sides) {
    TextRow row{"board, " + std::string(side_name(s.side->side)),
                s.check.matches ? "matches" : "differs",
                "gives " + s.board_gives_mhz.to_string() + " MHz"};
    // An empty list adds no cell, so a row has three to five: a side with only links to close has
    // "close ..." as its fourth cell, where another has "open ...".
    if (!s.check.to_open.empty()) row.push_back("open " + blank_separated(s.check.to_open));
    if (!s.check.to_close.empty()) row.push_back("close " + blank_separated(s.check.to_close));
    rows.push_back(std::move(row));
  }
  return channel_text(channel) + "\n" + text_table(rows);
}

Json check_json(const Channel& channel, const ChannelCheck& check) {
  Json out = channel_json(channel);
  Json sides;
  // Set before the loop so that a side not checked stays null instead of missing.
  sides["transmit"] = nullptr;
  sides["receive"] = nullptr;
  for (const CheckedSide& s : check.sides) {
    Json item;
    item["board_open"] = names_json(s.board.open_names());
    item["board_gives_mhz"] = s.board_gives_mhz.to_string();
    item["to_open"] = names_json(s.check.to_open);
    item["to_close"] = names_json(s.check.to_close);
    item["matches"] = s.check.matches;
    sides[std::string(side_name(s.side->side))] = std::move(item);
  }
  // The verdict of the whole check, beside each side's own.
  sides["matches"] = check.matches;
  out["check"] = std::move(sides);
  return out;
}

std::string check_csv(const Channel& channel, const ChannelCheck& check) {
  std::vector<std::string> header = channel_csv_header(channel.board.has_value());
  // Same order as the values appended to each row below; change both together.
  header.insert(header.end(), {"board_open", "board_gives_mhz", "to_open", "to_close", "matches"});
  std::string out = csv_line(header);
  // With no sides checked, only the header comes out.
  for (const CheckedSide& s : check.sides) {
    std::vector<std::string> fields = channel_csv_fields(channel, *s.side);
    fields.insert(fields.end(),
                  {blank_separated(s.board.open_names()), s.board_gives_mhz.to_string(),
                   blank_separated(s.check.to_open), blank_separated(s.check.to_close),
                   s.check.matches ? "yes" : "no"});
    out += csv_line(fields);
  }
  return out;
}

}  // namespace varn
