#include "app/formats/chirp_csv.hpp"

#include <csv.h>

#include <algorithm>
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

constexpr std::int64_t hz_per_mhz = 1'000'000;

// A CHIRP row: each field a view of the input row's field, of CHIRP's default, of a
// fixed word or of a text made here; `from_input` marks the fields the input gave,
// the only ones that may need quotes. Nothing is copied to make a row.
struct ChirpRow {
  std::array<std::string_view, chirp::columns.size()> fields;
  std::array<bool, chirp::columns.size()> from_input{};
  // The texts made here, kept from row to row for their room.
  std::string location;
  std::string frequency;
  std::string offset;
  std::string digits;  // a frequency's decimal, on its way to whole hertz

  void set(chirp::Column column, std::string_view made) {
    fields[column] = made;
    from_input[column] = false;
  }
};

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

// A row's line: what the program wrote itself never needs quotes. The line is sized
// once, a field to quote given room for each of its characters twice and the quotes,
// and its fields written in; the CSV library quotes those that need it.
void append_chirp_line(std::string& out, const ChirpRow& row) {
  std::size_t room = row.fields.size() + 1;  // the commas and CR LF
  std::array<bool, chirp::columns.size()> quoted{};
  for (std::size_t c = 0; c < row.fields.size(); ++c) {
    const std::size_t size = row.fields[c].size();
    quoted[c] = row.from_input[c] && needs_csv_quotes(row.fields[c]);
    room += quoted[c] ? 2 * size + 2 : size;
  }
  const std::size_t at = out.size();
  out.resize(at + room);
  char* const begin = out.data() + at;
  char* to = begin;
  for (std::size_t c = 0; c < row.fields.size(); ++c) {
    if (c > 0) *to++ = ',';
    const std::string_view field = row.fields[c];
    if (quoted[c]) {
      to += csv_write(to, 2 * field.size() + 2, field.data(), field.size());
    } else {
      for (const char ch : field) *to++ = ch;
    }
  }
  *to++ = '\r';
  *to++ = '\n';
  out.resize(at + static_cast<std::size_t>(to - begin));
}

template <class Range>
std::string chirp_line(const Range& fields) {
  std::string out;
  append_chirp_line(out, fields);
  return out;
}

// The value in whole hertz, half a hertz away from zero; `digits` is room for its text.
std::int64_t whole_hz(const ExactDecimal& mhz, std::string& digits) {
  // Nearly every frequency the links give is a whole number of hertz: no text to read.
  const ExactDecimal hz_value = mhz.shifted(6);
  if (const std::optional<std::int64_t> whole = hz_value.to_int64()) return *whole;
  digits.clear();
  hz_value.append_to(digits);
  const std::size_t point = digits.find('.');
  // The whole part, before the point (std::stoll's reading where it would not fit).
  std::int64_t hz = 0;
  const char* const whole_end = digits.data() + std::min(point, digits.size());
  if (std::from_chars(digits.data(), whole_end, hz).ec != std::errc{}) hz = std::stoll(digits);
  if (point != std::string::npos && digits[point + 1] >= '5') hz += mhz.is_negative() ? -1 : 1;
  return hz;
}

// "%s%lld.%06lld" of the megahertz, at the end of `out`: made in a buffer of its own
// and appended once, the hertz after the point six digits with their zeros.
void append_hz_text(std::string& out, std::int64_t hz) {
  const auto magnitude = static_cast<std::uint64_t>(hz < 0 ? -hz : hz);
  std::array<char, 32> text{};
  char* to = text.data();
  if (hz < 0) *to++ = '-';
  to = std::to_chars(to, text.data() + text.size(), magnitude / hz_per_mhz).ptr;
  *to++ = '.';
  std::uint64_t part = magnitude % hz_per_mhz;
  for (int digit = 5; digit >= 0; --digit) {
    to[digit] = static_cast<char>('0' + part % 10);
    part /= 10;
  }
  to += 6;
  out.append(text.data(), to);
}

// A field set to the megahertz of `hz`, in `text`.
void set_hz(ChirpRow& row, chirp::Column column, std::string& text, std::int64_t hz) {
  text.clear();
  append_hz_text(text, hz);
  row.set(column, text);
}

// CHIRP's own values, then what the input row said, where it said anything.
void fill_carried_over(ChirpRow& row, const TextList& row_fields) {
  for (std::size_t c = 0; c < row.fields.size(); ++c) {
    const bool given = c < row_fields.size() && !row_fields[c].empty();
    row.fields[c] = given ? std::string_view(row_fields[c]) : chirp::defaults[c];
    row.from_input[c] = given;
  }
}

// Frequency, Duplex and Offset from the frequencies the links give.
void set_frequencies(ChirpRow& row, const ExactDecimal& rx_mhz,
                     const std::optional<ExactDecimal>& tx_mhz, bool split) {
  const std::int64_t rx = whole_hz(rx_mhz, row.digits);
  set_hz(row, chirp::frequency, row.frequency, rx);
  if (!tx_mhz) {
    row.set(chirp::duplex, "off");
    set_hz(row, chirp::offset, row.offset, 0);
    return;
  }
  const std::int64_t tx = whole_hz(*tx_mhz, row.digits);
  if (split) {
    row.set(chirp::duplex, "split");
    set_hz(row, chirp::offset, row.offset, tx);
  } else if (tx == rx) {
    // CHIRP keeps a simplex channel's offset for the day it is switched to a repeater:
    // the input row's stays.
    if (!row.fields[chirp::duplex].empty() || row.fields[chirp::offset].empty()) {
      set_hz(row, chirp::offset, row.offset, 0);
    }
    row.set(chirp::duplex, "");
  } else {
    row.set(chirp::duplex, tx > rx ? "+" : "-");
    set_hz(row, chirp::offset, row.offset, tx > rx ? tx - rx : rx - tx);
  }
}

// The step the links were worked with, where CHIRP's TStep can say it.
void set_step(ChirpRow& row, Mode mode, double step_khz) {
  if (mode == Mode::Step6k25) {
    row.set(chirp::tstep, "6.25");
  } else if (mode == Mode::Step5k && step_khz == default_step_khz) {
    row.set(chirp::tstep, "5.00");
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
    ChirpRow& line = line_;
    fill_carried_over(line, row.chirp_fields);
    line.location.clear();
    append_integer(line.location, row.location);
    line.set(chirp::location, line.location);
    line.fields[chirp::name] = row.name;
    line.from_input[chirp::name] = true;
    const std::string_view duplex = line.fields[chirp::duplex];
    const bool split = duplex == "split" || duplex == "Split";
    set_frequencies(line, channel.receive.achieved_mhz,
                    channel.transmits ? std::optional(channel.transmit.achieved_mhz) : std::nullopt,
                    split && channel.transmits);
    if (channel.board) {
      // On a board the step chose the mode: TStep keeps it where CHIRP can say it.
      set_step(line, channel.pass.inputs.step_khz == step_6k25_khz ? Mode::Step6k25 : Mode::Step5k,
               channel.pass.inputs.step_khz);
    } else {
      set_step(line, channel.pass.mode, channel.pass.inputs.step_khz);
    }
    append_chirp_line(out_, line);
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
  ChirpRow line_;  // a row's, kept for the room of its texts
};

}  // namespace

std::string chirp_frequency(const ExactDecimal& mhz) {
  std::string digits;
  std::string out;
  append_hz_text(out, whole_hz(mhz, digits));
  return out;
}

std::unique_ptr<PlanWriter> make_chirp_writer(PlanWriter::Sink sink, ProblemReport warnings) {
  return std::make_unique<ChirpWriter>(std::move(sink), std::move(warnings));
}

std::string decode_chirp(const DecodedBoard& board) {
  ChirpRow row;
  fill_carried_over(row, {});
  row.set(chirp::location, "1");
  set_frequencies(row, board.receive->achieved_mhz, board.transmit.achieved_mhz, false);
  set_step(row, board.mode, board.inputs.step_khz);
  std::string out = header_line();
  append_chirp_line(out, row);
  return out;
}

}  // namespace varn
