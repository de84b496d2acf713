/*
 * Turns one decoded board into a text report, a JSON object or CSV lines. Each writer first looks
 * at whether the board's own working is present: if so, mode and IF come from it, else from the
 * inputs. Each then walks the list that sides_of builds, adding a table row, an object or a CSV
 * line per side. Nothing is kept between calls, and the board is only read.
 */
#include "app/formats/decode_output.hpp"

#include <vector>

#include "app/formats/channel_csv.hpp"
#include "app/formats/channel_text.hpp"
#include "app/formats/number_text.hpp"
#include "app/formats/text_table.hpp"

namespace varn {
namespace {

// The pointers lead into `board`, so the list must not outlive it. Transmit comes first, and
// receive follows only when the board has one, so the list is never empty.
std::vector<const DecodedSide*> sides_of(const DecodedBoard& board) {
  std::vector<const DecodedSide*> sides{&board.transmit};
  if (board.receive) sides.push_back(&*board.receive);
  return sides;
}

}  // namespace

std::string decode_text(const DecodedBoard& board) {
  // The transmit side's layout decides for both sides whether there are A columns, so that the
  // receive row has as many cells as the heading.
  const SideLinks& layout = board.transmit.links;
  const bool counted = board.board.has_value();
  TextRow head{"side"};
  if (counted) head.emplace_back("count");
  head.insert(head.end(), {"N", field_heading(layout.n())});
  if (layout.has_a()) head.insert(head.end(), {"A", field_heading(layout.a())});
  head.insert(head.end(), {"synth kHz", "gives MHz"});
  std::vector<TextRow> rows;
  std::vector<TextRow> links;
  for (const DecodedSide* side : sides_of(board)) {
    TextRow row{std::string(side_name(side->side))};
    // The heading has its count column when the board's working is present, a row when its side
    // has a count: the two must go together, or the later cells shift by one column.
    if (side->count) row.push_back(side->count->to_string());
    row.insert(row.end(), {std::to_string(side->n), std::string(side->links.n().digits.view())});
    if (layout.has_a())
      row.insert(row.end(), {std::to_string(side->a), std::string(side->links.a().digits.view())});
    row.insert(row.end(), {side->synth_khz.to_string(), side->achieved_mhz.to_string()});
    rows.push_back(std::move(row));
    links.push_back({"open on " + std::string(side_name(side->side)), names_text(side->open)});
  }
  return (board.board ? board_line(*board.board) : mode_line(board.mode, board.inputs)) + "\n\n" +
         text_table(head, rows) + "\n" + text_table(links);
}

Json decode_json(const DecodedBoard& board) {
  Json out;
  if (board.board) {
    // The step only chooses a board's mode: decoding names the mode.
    out["board"] = std::string(board.board->board);
    out["mode"] = std::string(board.board->mode);
    fill_board_if(out["if_mhz"], *board.board);
    out["step_khz"] = nullptr;
  } else {
    out["mode"] = std::string(mode_name(board.mode));
    out["if_mhz"] = entry_json(board.mode, board.inputs.if_mhz);
    out["step_khz"] = entry_json(board.mode, board.inputs.step_khz);
  }
  // Both keys are set before the loop, so a board without a receive side still answers with
  // `receive` as null.
  out["transmit"] = nullptr;
  out["receive"] = nullptr;
  for (const DecodedSide* side : sides_of(board)) {
    Json item;
    item["open"] = names_json(side->open);
    if (side->count) fill_count(item["count"], *side->count);
    item["n"] = side->n;
    // Null tells a side without an A field from one whose A is decoded as 0.
    item["a"] = side->links.has_a() ? Json(side->a) : Json(nullptr);
    item["n_bits"] = std::string(side->links.n().digits.view());
    item["a_bits"] =
        side->links.has_a() ? Json(std::string(side->links.a().digits.view())) : Json(nullptr);
    item["synth_khz"] = side->synth_khz.to_string();
    item["achieved_mhz"] = side->achieved_mhz.to_string();
    out[std::string(side_name(side->side))] = std::move(item);
  }
  out["warnings"] = warnings_json(board.warnings);
  return out;
}

std::string decode_csv(const DecodedBoard& board) {
  std::vector<std::string> header{"mode", "if_mhz", "step_khz", "side", "open"};
  // With a board the seven leading columns are board, mode, if_mhz, step_khz, side, open, count;
  // without one, five. The fields below must keep this order, and an unknown value stays an empty
  // cell.
  if (board.board) {
    header.insert(header.begin(), "board");
    header.emplace_back("count");
  }
  header.insert(header.end(), {"n", "a", "n_bits", "a_bits", "synth_khz", "achieved_mhz",
                               "warnings", "warning_texts"});
  std::string out = csv_line(header);
  const bool high_band = board.mode == Mode::HighBand;
  for (const DecodedSide* side : sides_of(board)) {
    std::vector<std::string> fields;
    if (board.board) {
      const BoardWorking& working = *board.board;
      fields = {std::string(working.board),
                std::string(working.mode),
                working.if_mhz ? working.if_mhz->to_string() : "",
                "",
                std::string(side_name(side->side)),
                blank_separated(side->open),
                side->count ? side->count->to_string() : ""};
    } else {
      fields = {std::string(mode_name(board.mode)),
                high_band ? "" : number_text(board.inputs.if_mhz),
                high_band ? "" : number_text(board.inputs.step_khz),
                std::string(side_name(side->side)), blank_separated(side->open)};
    }
    // These eight cells match the eight headings added last, giving 15 columns with a board and 13
    // without. Warnings are picked by side here, where the JSON lists them once for the whole
    // board.
    fields.insert(
        fields.end(),
        {std::to_string(side->n), side->links.has_a() ? std::to_string(side->a) : "",
         std::string(side->links.n().digits.view()), std::string(side->links.a().digits.view()),
         side->synth_khz.to_string(), side->achieved_mhz.to_string(),
         warning_codes(board.warnings, side->side), warning_texts(board.warnings, side->side)});
    out += csv_line(fields);
  }
  return out;
}

}  // namespace varn
