#include "app/formats/chirp_csv.hpp"

#include <csv.h>

#include <array>
#include <cstdio>
#include <vector>

#include "app/formats/channel_text.hpp"
#include "app/formats/chirp_columns.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {

namespace {

using Fields = std::array<std::string, chirp::columns.size()>;

constexpr std::int64_t hz_per_mhz = 1'000'000;

// As Python's csv writer, which CHIRP uses, quotes: only a field that holds the
// separator, a quote or a line end.
std::string chirp_field(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted(field.size() * 2 + 2, '\0');
  quoted.resize(csv_write(quoted.data(), quoted.size(), field.data(), field.size()));
  return quoted;
}

template <class Range>
std::string chirp_line(const Range& fields) {
  std::string out;
  bool first = true;
  for (const auto& field : fields) {
    if (!first) out += ',';
    out += chirp_field(field);
    first = false;
  }
  return out + "\r\n";
}

// The value in whole hertz, half a hertz away from zero.
std::int64_t whole_hz(const ExactDecimal& mhz) {
  const std::string text = mhz.shifted(6).to_string();
  const std::size_t point = text.find('.');
  std::int64_t hz = std::stoll(text.substr(0, point));
  if (point != std::string::npos && text[point + 1] >= '5') hz += mhz.is_negative() ? -1 : 1;
  return hz;
}

std::string hz_text(std::int64_t hz) {
  const std::int64_t magnitude = hz < 0 ? -hz : hz;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%06lld", hz < 0 ? "-" : "",
                static_cast<long long>(magnitude / hz_per_mhz),
                static_cast<long long>(magnitude % hz_per_mhz));
  return text;
}

// CHIRP's own values, then what the input row said, where it said anything.
Fields carried_over(const std::vector<std::string>& row_fields) {
  Fields fields;
  for (std::size_t c = 0; c < fields.size(); ++c) {
    const bool given = c < row_fields.size() && !row_fields[c].empty();
    fields[c] = given ? row_fields[c] : std::string(chirp::defaults[c]);
  }
  return fields;
}

// Frequency, Duplex and Offset from the frequencies the links give.
void set_frequencies(Fields& fields, const ExactDecimal& rx_mhz,
                     const std::optional<ExactDecimal>& tx_mhz, bool split) {
  const std::int64_t rx = whole_hz(rx_mhz);
  fields[chirp::frequency] = hz_text(rx);
  if (!tx_mhz) {
    fields[chirp::duplex] = "off";
    fields[chirp::offset] = hz_text(0);
    return;
  }
  const std::int64_t tx = whole_hz(*tx_mhz);
  if (split) {
    fields[chirp::duplex] = "split";
    fields[chirp::offset] = hz_text(tx);
  } else if (tx == rx) {
    // CHIRP keeps a simplex channel's offset for the day it is switched to a repeater:
    // the input row's stays.
    if (!fields[chirp::duplex].empty() || fields[chirp::offset].empty()) {
      fields[chirp::offset] = hz_text(0);
    }
    fields[chirp::duplex] = "";
  } else {
    fields[chirp::duplex] = tx > rx ? "+" : "-";
    fields[chirp::offset] = hz_text(tx > rx ? tx - rx : rx - tx);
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
    Fields fields = carried_over(row.chirp_fields);
    fields[chirp::location] = std::to_string(row.location);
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
    out_ += chirp_line(fields);
  }

  void comment(const PlanRow& row) override { out_ += chirp_line(row.comment_fields); }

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
};

}  // namespace

std::string chirp_frequency(const ExactDecimal& mhz) { return hz_text(whole_hz(mhz)); }

std::unique_ptr<PlanWriter> make_chirp_writer(PlanWriter::Sink sink, ProblemReport warnings) {
  return std::make_unique<ChirpWriter>(std::move(sink), std::move(warnings));
}

std::string decode_chirp(const DecodedBoard& board) {
  Fields fields = carried_over({});
  fields[chirp::location] = "1";
  set_frequencies(fields, board.receive->achieved_mhz, board.transmit.achieved_mhz, false);
  set_step(fields, board.mode, board.inputs.step_khz);
  return header_line() + chirp_line(fields);
}

}  // namespace varn
