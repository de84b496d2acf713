#include "app/formats/chirp_csv.hpp"

#include <array>
#include <charconv>
#include <vector>

#include "app/formats/channel_text.hpp"
#include "app/formats/chirp_columns.hpp"
#include "app/formats/csv_records.hpp"
#include "app/formats/number_text.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {

namespace {

using Fields = std::array<std::string, chirp::columns.size()>;

constexpr std::int64_t hz_per_mhz = 1'000'000;

// As Python's csv writer, which CHIRP uses, quotes: only a field that holds the
// separator, a quote or a line end.
void append_chirp_field(std::string& out, std::string_view field) {
  if (needs_csv_quotes(field)) {
    append_quoted_csv_field(out, field);
  } else {
    out += field;
  }
}

template <class Range>
void append_chirp_line(std::string& out, const Range& fields) {
  bool first = true;
  for (const auto& field : fields) {
    if (!first) out += ',';
    append_chirp_field(out, field);
    first = false;
  }
  out += "\r\n";
}

template <class Range>
std::string chirp_line(const Range& fields) {
  std::string out;
  append_chirp_line(out, fields);
  return out;
}

// The value in whole hertz, half a hertz away from zero.
std::int64_t whole_hz(const ExactDecimal& mhz) {
  const std::string text = mhz.shifted(6).to_string();
  const std::size_t point = text.find('.');
  std::int64_t hz = std::stoll(text);  // the whole part: it stops at the point
  if (point != std::string::npos && text[point + 1] >= '5') hz += mhz.is_negative() ? -1 : 1;
  return hz;
}

// "%s%lld.%06lld" of the megahertz, at the end of `out`.
void append_hz_text(std::string& out, std::int64_t hz) {
  const auto magnitude = static_cast<std::uint64_t>(hz < 0 ? -hz : hz);
  if (hz < 0) out += '-';
  std::array<char, 24> digits{};
  char* end =
      std::to_chars(digits.data(), digits.data() + digits.size(), magnitude / hz_per_mhz).ptr;
  out.append(digits.data(), end);
  out += '.';
  end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude % hz_per_mhz).ptr;
  const auto size = static_cast<std::size_t>(end - digits.data());
  out.append(6 - size, '0');
  out.append(digits.data(), size);
}

// A field set to the megahertz of `hz`.
void set_hz(std::string& field, std::int64_t hz) {
  field.clear();
  append_hz_text(field, hz);
}

// CHIRP's own values, then what the input row said, where it said anything; into
// fields kept from row to row, for their room.
void fill_carried_over(Fields& fields, const std::vector<std::string>& row_fields) {
  for (std::size_t c = 0; c < fields.size(); ++c) {
    const bool given = c < row_fields.size() && !row_fields[c].empty();
    fields[c].assign(given ? std::string_view(row_fields[c]) : chirp::defaults[c]);
  }
}

// Frequency, Duplex and Offset from the frequencies the links give.
void set_frequencies(Fields& fields, const ExactDecimal& rx_mhz,
                     const std::optional<ExactDecimal>& tx_mhz, bool split) {
  const std::int64_t rx = whole_hz(rx_mhz);
  set_hz(fields[chirp::frequency], rx);
  if (!tx_mhz) {
    fields[chirp::duplex] = "off";
    set_hz(fields[chirp::offset], 0);
    return;
  }
  const std::int64_t tx = whole_hz(*tx_mhz);
  if (split) {
    fields[chirp::duplex] = "split";
    set_hz(fields[chirp::offset], tx);
  } else if (tx == rx) {
    // CHIRP keeps a simplex channel's offset for the day it is switched to a repeater:
    // the input row's stays.
    if (!fields[chirp::duplex].empty() || fields[chirp::offset].empty()) {
      set_hz(fields[chirp::offset], 0);
    }
    fields[chirp::duplex] = "";
  } else {
    fields[chirp::duplex] = tx > rx ? "+" : "-";
    set_hz(fields[chirp::offset], tx > rx ? tx - rx : rx - tx);
  }
}

// The step the links were worked with, where CHIRP's TStep can say it.
void set_step(Fields& fields, Mode mode, double step_khz) {
  if (mode == Mode::Step6k25) {
    fields[chirp::tstep] = "6.25";
  } else if (mode == Mode::Step5k && step_khz == default_step_khz) {
    fields[chirp::tstep] = "5.00";
  }
}

std::string header_line() { return chirp_line(chirp::columns); }

class ChirpWriter : public PlanWriter {
 public:
  ChirpWriter(Sink sink, ProblemReport warnings)
      : PlanWriter(std::move(sink)), warnings_(std::move(warnings)) {
    out_ += header_line();
  }

  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    tell(row, warnings, "");
    Fields& fields = fields_;
    fill_carried_over(fields, row.chirp_fields);
    fields[chirp::location].clear();
    append_integer(fields[chirp::location], row.location);
    fields[chirp::name] = row.name;
    const bool split = fields[chirp::duplex] == "split" || fields[chirp::duplex] == "Split";
    set_frequencies(fields, channel.receive.achieved_mhz,
                    channel.transmits ? std::optional(channel.transmit.achieved_mhz) : std::nullopt,
                    split && channel.transmits);
    if (channel.board) {
      // On a board the step chose the mode: TStep keeps it where CHIRP can say it.
      set_step(fields,
               channel.pass.inputs.step_khz == step_6k25_khz ? Mode::Step6k25 : Mode::Step5k,
               channel.pass.inputs.step_khz);
    } else {
      set_step(fields, channel.pass.mode, channel.pass.inputs.step_khz);
    }
    append_chirp_line(out_, fields);
  }

  void comment(const PlanRow& row) override { append_chirp_line(out_, row.comment_fields); }

  // No links give a frequency: nothing to load into the radio, so the row is left out
  // (the other formats list it with its warning no-mode).
  void no_mode(const PlanRow& row, const PassInputs& /*entries*/,
               const std::vector<ChannelWarning>& warnings) override {
    tell(row, warnings, "; the row is left out of the CHIRP file");
  }

  void finish(const PlanSummary& /*summary*/) override {}

 private:
  void tell(const PlanRow& row, const std::vector<ChannelWarning>& warnings,
            std::string_view after) const {
    if (!warnings_) return;
    for (const ChannelWarning& warning : warnings) {
      warnings_(PlanProblem{row.line, warning_text(warning) + std::string(after)});
    }
  }

  ProblemReport warnings_;
  Fields fields_;  // a row's, kept for their room
};

}  // namespace

std::string chirp_frequency(const ExactDecimal& mhz) {
  std::string out;
  append_hz_text(out, whole_hz(mhz));
  return out;
}

std::unique_ptr<PlanWriter> make_chirp_writer(PlanWriter::Sink sink, ProblemReport warnings) {
  return std::make_unique<ChirpWriter>(std::move(sink), std::move(warnings));
}

std::string decode_chirp(const DecodedBoard& board) {
  Fields fields;
  fill_carried_over(fields, {});
  fields[chirp::location] = "1";
  set_frequencies(fields, board.receive->achieved_mhz, board.transmit.achieved_mhz, false);
  set_step(fields, board.mode, board.inputs.step_khz);
  return header_line() + chirp_line(fields);
}

}  // namespace varn
