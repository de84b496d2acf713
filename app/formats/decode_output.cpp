#include "app/formats/decode_output.hpp"

#include <vector>

#include "app/formats/channel_csv.hpp"
#include "app/formats/channel_text.hpp"
#include "app/formats/number_text.hpp"
#include "app/formats/text_table.hpp"

namespace varn {
namespace {

std::vector<const DecodedSide*> sides_of(const DecodedBoard& board) {
  std::vector<const DecodedSide*> sides{&board.transmit};
  if (board.receive) sides.push_back(&*board.receive);
  return sides;
}

}  // namespace

std::string decode_text(const DecodedBoard& board) {
  const SideLinks& layout = board.transmit.links;
  TextRow head{"side", "N", field_heading(layout.n())};
  if (layout.has_a()) head.insert(head.end(), {"A", field_heading(layout.a())});
  head.insert(head.end(), {"synth kHz", "gives MHz"});
  std::vector<TextRow> rows;
  std::vector<TextRow> links;
  for (const DecodedSide* side : sides_of(board)) {
    TextRow row{std::string(side_name(side->side)), std::to_string(side->n),
                std::string(side->links.n().digits.view())};
    if (layout.has_a())
      row.insert(row.end(), {std::to_string(side->a), std::string(side->links.a().digits.view())});
    row.insert(row.end(), {side->synth_khz.to_string(), side->achieved_mhz.to_string()});
    rows.push_back(std::move(row));
    links.push_back({"open on " + std::string(side_name(side->side)), names_text(side->open)});
  }
  return mode_line(board.mode, board.inputs) + "\n\n" + text_table(head, rows) + "\n" +
         text_table(links);
}

Json decode_json(const DecodedBoard& board) {
  Json out;
  out["mode"] = std::string(mode_name(board.mode));
  out["if_mhz"] = entry_json(board.mode, board.inputs.if_mhz);
  out["step_khz"] = entry_json(board.mode, board.inputs.step_khz);
  out["transmit"] = nullptr;
  out["receive"] = nullptr;
  for (const DecodedSide* side : sides_of(board)) {
    Json item;
    item["open"] = names_json(side->open);
    item["n"] = side->n;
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
  std::string out = csv_line({"mode", "if_mhz", "step_khz", "side", "open", "n", "a", "n_bits",
                              "a_bits", "synth_khz", "achieved_mhz", "warnings", "warning_texts"});
  const bool high_band = board.mode == Mode::HighBand;
  for (const DecodedSide* side : sides_of(board)) {
    out += csv_line(
        {std::string(mode_name(board.mode)), high_band ? "" : number_text(board.inputs.if_mhz),
         high_band ? "" : number_text(board.inputs.step_khz), std::string(side_name(side->side)),
         blank_separated(side->open), std::to_string(side->n), std::to_string(side->a),
         std::string(side->links.n().digits.view()), std::string(side->links.a().digits.view()),
         side->synth_khz.to_string(), side->achieved_mhz.to_string(),
         warning_codes(board.warnings, side->side), warning_texts(board.warnings, side->side)});
  }
  return out;
}

}  // namespace varn
