// The CSV format of `varn plan`: one row per channel, both sides on it. On a board a row
// has the board's name after the channel's and each side its count after synth_khz.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/formats/channel_csv.hpp"
#include "app/formats/channel_text.hpp"
#include "app/formats/joined_names.hpp"
#include "app/formats/number_text.hpp"
#include "app/formats/plan_formats.hpp"
#include "app/formats/text_pieces.hpp"
#include "calc/links/link_names.hpp"

namespace varn {

namespace {

const char* const side_fields[] = {"synth_khz", "n",    "a",           "n_bits",
                                   "a_bits",    "open", "report_open", "achieved_mhz"};
const char* const board_side_fields[] = {
    "synth_khz", "count", "n", "a", "n_bits", "a_bits", "open", "report_open", "achieved_mhz"};

void add_field(std::string& out, std::string_view field, bool first = false) {
  if (!first) out += ',';
  append_csv_field(out, field);
}

// A field that never needs quotes: a number, a field of link digits or a word of the
// program's own (a step's source, warning codes).
void add_plain(std::string& out, std::string_view field) {
  out += ',';
  out += field;
}

// A number at the end of a row, after its comma.
void add_number(std::string& out, const ExactDecimal& number) {
  out += ',';
  number.append_to(out);
}

// Link names, blank-separated; quoted as any field where a board's names need it.
void add_names(std::string& out, std::span<const std::string_view> names) {
  out += ',';
  const bool plain = append_joined_unless(out, names, ' ', '\0', [](char c) {
    return c == ',' || c == '"' || c == '\r' || c == '\n' || c == ' ';
  });
  if (!plain) {
    out.pop_back();
    add_field(out, blank_separated(names));
  }
}

// `asked` is where the row's text of the side's frequency stands. The counts and link
// digits between the decimals are gathered as pieces, and appended at once.
void add_side(std::string& row, const ChannelSide& side, const WrittenDecimal& asked) {
  add_number(row, side.synth_khz);
  if (side.count) add_number(row, *side.count);
  TextPieces pieces(row);
  pieces.add(',');
  pieces.add_integer(side.n);
  pieces.add(',');
  if (side.links.has_a()) pieces.add_integer(side.a);
  pieces.add(',');
  pieces.add(side.links.n().digits.view());
  pieces.add(',');
  pieces.add(side.links.a().digits.view());
  std::string& out = pieces.text();
  const std::size_t open_at = out.size();
  add_names(out, side.open);
  // Mostly the same links as open: their field once more.
  if (same_names(side.report_open, side.open)) {
    out.append(out, open_at, out.size() - open_at);
  } else {
    add_names(out, side.report_open);
  }
  out += ',';
  append_decimal(out, side.achieved_mhz, asked);
}

// `codes` and `texts` are room for the two fields, kept from row to row.
void add_warnings(std::string& out, const std::vector<ChannelWarning>& warnings, std::string& codes,
                  std::string& texts) {
  if (warnings.empty()) {
    out += ",,";
    return;
  }
  codes.clear();
  texts.clear();
  for (const ChannelWarning& warning : warnings) {
    if (!codes.empty()) codes += ' ';
    codes += warning.code;
    if (!texts.empty()) texts += "; ";
    append_warning_text(texts, warning);
  }
  add_plain(out, codes);
  add_field(out, texts);
}

class CsvWriter : public PlanWriter {
 public:
  CsvWriter(Sink sink, const Board* board) : PlanWriter(std::move(sink)), board_(board) {
    out_ += board_ != nullptr ? "location,name,board,mode,tx_mhz,rx_mhz,if_mhz,step_khz,step_from"
                              : "location,name,mode,tx_mhz,rx_mhz,if_mhz,step_khz,step_from";
    for (const char* side : {"tx_", "rx_"}) {
      for (const char* field : fields()) out_ += std::string(",") + side + field;
    }
    out_ += ",warnings,warning_texts\n";
  }

  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    const PassInputs& inputs = channel.pass.inputs;
    const bool high_band = channel.pass.mode == Mode::HighBand;
    append_integer(out_, row.location);
    add_field(out_, row.name);
    if (channel.board) add_field(out_, channel.board->board);
    // A board's mode is named by its file; the program's own modes need no quotes.
    if (channel.board) {
      add_field(out_, channel.board->mode);
    } else {
      add_plain(out_, mode_name(channel.pass.mode));
    }
    // The frequencies' texts never need quotes.
    WrittenDecimal tx_text;
    if (channel.transmits) {
      out_ += ',';
      tx_text = append_transmit_frequency_text(out_, channel);
    } else {
      add_field(out_, no_transmit);
    }
    out_ += ',';
    const WrittenDecimal rx_text = append_receive_frequency_text(out_, channel, tx_text);
    if (channel.board) {
      const BoardWorking& working = *channel.board;
      add_field(out_, working.if_mhz ? working.if_mhz->to_string() : "");
      add_field(out_, working.step_khz ? working.step_khz->to_string() : "");
      add_plain(out_, step_source_name(channel.step_from));
    } else {
      if (high_band) {
        out_ += ",,,";
      } else {
        out_ += ',';
        entries_.append(out_, inputs.if_mhz);
        out_ += ',';
        entries_.append(out_, inputs.step_khz);
        add_plain(out_, step_source_name(channel.step_from));
      }
    }
    if (channel.transmits) {
      add_side(out_, channel.transmit, tx_text);
    } else {
      out_ += std::string(fields().size(), ',');  // no transmit side
    }
    add_side(out_, channel.receive, rx_text);
    add_warnings(out_, warnings, codes_, texts_);
    out_ += '\n';
  }

  // A channel no mode of the board takes: its frequencies and why it has no chart.
  void no_mode(const PlanRow& row, const PassInputs& entries,
               const std::vector<ChannelWarning>& warnings) override {
    add_field(out_, std::to_string(row.location), true);
    add_field(out_, row.name);
    add_field(out_, board_ != nullptr ? board_->name : "");
    out_ += ',';
    add_field(out_, number_text(entries.tx_mhz));
    add_field(out_, number_text(entries.rx_mhz));
    out_ += std::string(3 + 2 * fields().size(), ',');
    add_warnings(out_, warnings, codes_, texts_);
    out_ += '\n';
  }

  void finish(const PlanSummary& /*summary*/) override {}

 private:
  [[nodiscard]] std::span<const char* const> fields() const {
    if (board_ != nullptr) return board_side_fields;
    return side_fields;
  }

  const Board* board_;
  NumberTexts entries_;  // the IFs and steps met last
  std::string codes_;
  std::string texts_;
};

}  // namespace

std::unique_ptr<PlanWriter> make_csv_writer(PlanWriter::Sink sink, const Board* board) {
  return std::make_unique<CsvWriter>(std::move(sink), board);
}

}  // namespace varn
