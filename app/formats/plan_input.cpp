#include "app/formats/plan_input.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "app/formats/chirp_columns.hpp"
#include "calc/links/exact_decimal.hpp"
#include "calc/links/typed_sum.hpp"
#include "console/number/number_syntax.hpp"

namespace varn {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Whether the text is the word (given in lower case) in either case; compared without a
// copy, as it runs for every row.
bool is_word_in_any_case(std::string_view text, std::string_view word) {
  return text.size() == word.size() &&
         std::equal(word.begin(), word.end(), text.begin(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
}

// A loop of its own, cheaper than a search for what is not one of two bytes: it runs for
// the fields of every row.
bool is_blank(std::string_view text) {
  for (const char c : text) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

bool all_blank(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (!is_blank(field)) return false;
  }
  return true;
}

std::string quoted(std::string_view text) {
  std::string out = "'";
  out += text;
  out += "'";
  return out;
}

std::string column_problem(std::string_view title, std::string_view what) {
  return "column " + quoted(title) + ": " + std::string(what);
}

// CHIRP counts channels from 0 or 1; anything whole up to this is a location.
constexpr double largest_location = 1e9;
// A Location of at most this many digits and nothing else, as CHIRP writes every one, is
// read as such: the number syntax gives the same whole number, always in range.
constexpr std::size_t plain_location_digits = 9;
static_assert(largest_location >= 999'999'999);

// The count of a Location of plain digits, else -1 (the number syntax reads it then).
std::int64_t plain_location(std::string_view text) {
  if (text.empty() || text.size() > plain_location_digits) return -1;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Beyond these the arithmetic overflows (a synthesizer frequency past 2 147 483 MHz
// leaves the whole-kHz range; an A count of the remainder over a tiny step leaves the
// double range), which would end the run instead of naming the row.
constexpr double largest_mhz = 1e6;
constexpr double largest_step_khz = 1e6;
constexpr double smallest_step_khz = 1e-6;

std::string out_of_range(ChannelPlanInput::Quantity quantity) {
  switch (quantity) {
    case ChannelPlanInput::Quantity::Mhz:
      return "is beyond the 1000000 MHz a plan can hold";
    case ChannelPlanInput::Quantity::StepKhz:
      return "is no step: 0 for the default, else from 0.000001 to 1000000 kHz";
    case ChannelPlanInput::Quantity::Count:
      break;
  }
  return {};
}

bool in_range(double value, ChannelPlanInput::Quantity quantity) {
  const double magnitude = std::fabs(value);
  switch (quantity) {
    case ChannelPlanInput::Quantity::Mhz:
      return magnitude <= largest_mhz;
    case ChannelPlanInput::Quantity::StepKhz:
      return value == 0 || (magnitude >= smallest_step_khz && magnitude <= largest_step_khz);
    case ChannelPlanInput::Quantity::Count:
      break;
  }
  return true;
}

// A number cell's text without the unit after it, and the unit's power of ten in kHz:
// 3 for MHz, 0 for kHz, none without a unit (the column's own, then). Units count in
// either case, with or without a blank before them.
struct WithUnit {
  std::string_view text;
  std::optional<int> khz_power;
};

constexpr int mhz_in_khz_power = 3;

WithUnit split_unit(std::string_view text) {
  std::size_t size = text.size();  // without the blanks after the text
  while (size > 0 && (text[size - 1] == ' ' || text[size - 1] == '\t')) --size;
  // Both units end in 'z' and no number does: most cells are done with at this test.
  if (size < 3 || (text[size - 1] != 'z' && text[size - 1] != 'Z')) return {text, std::nullopt};
  const std::size_t end = size - 1;
  const std::string_view unit = text.substr(end - 2, 3);
  const bool mhz = is_word_in_any_case(unit, "mhz");
  if (!mhz && !is_word_in_any_case(unit, "khz")) return {text, std::nullopt};
  return {text.substr(0, end - 2), mhz ? mhz_in_khz_power : 0};
}

// The value in another unit, read as the dialogue would read its decimal text: 146520
// kHz is the entry 146.52, never a binary quotient a hair beside it.
ParsedEntry in_unit(double value, int power) {
  return parse_entry(ExactDecimal::from_shortest(value).shifted(power).to_string());
}

// Only such a cell is copied.
ParsedEntry parse_with_decimal_comma(std::string_view text) {
  std::string decimal_point(text);
  std::replace(decimal_point.begin(), decimal_point.end(), ',', '.');
  return parse_entry(decimal_point);
}

void set_source(PlanRow::Source& source, std::string_view column, std::string_view text = {}) {
  refill(source.column, column);
  refill(source.text, text);
}

void clear_source(PlanRow::Source& source) {
  source.column.clear();
  source.text.clear();
}

// The texts that the reading of a channel row refills on its every way (buffers kept
// from row to row, so that a row's text goes into its column's buffer of the row
// before), for a row that is no such row.
void clear_row_texts(PlanRow& row) {
  row.name.clear();
  clear_source(row.tx_source);
  clear_source(row.rx_source);
  row.chirp_fields.clear();
}

enum class Duplex { Simplex, Plus, Minus, Split, Off, Unknown };

Duplex read_duplex(std::string_view text) {
  if (is_blank(text)) return Duplex::Simplex;
  if (text == "+") return Duplex::Plus;
  if (text == "-") return Duplex::Minus;
  if (is_word_in_any_case(text, "split")) return Duplex::Split;
  if (is_word_in_any_case(text, "off")) return Duplex::Off;
  return Duplex::Unknown;
}

}  // namespace

bool ChannelPlanInput::next(PlanRow& row) {
  if (header_bad_) return false;
  row.problems.clear();
  if (!header_read_) {
    if (!read_header(row)) return !row.problems.empty();
  }
  for (;;) {
    if (!csv_.next(record_)) return false;
    // Rows of nothing but separators, as spreadsheets leave them, are no rows.
    if (record_.fault.empty() && all_blank(record_.fields)) continue;
    break;
  }
  row.kind = PlanRow::Kind::Channel;
  row.location_given = false;
  row.line = record_.line;
  row.receive_only = false;
  row.tx_mhz = row.rx_mhz = row.if_mhz = row.step_khz = row.tstep_khz = 0;
  row.if_given = row.step_given = false;
  row.comment_fields.clear();
  row.note.clear();
  if (!record_.fault.empty()) {
    row.location = ++row_count_;
    row.problems.push_back(record_.fault);
    clear_row_texts(row);
    return true;
  }
  // A record whose first field begins with '#', quoted or not, is a comment, as CHIRP
  // reads it: kept in its place for a writer of CHIRP's format.
  if (record_.comment) {
    row.kind = PlanRow::Kind::Comment;
    row.comment_fields = record_.fields;
    clear_row_texts(row);
    return true;
  }
  // The name, the sources and the CHIRP fields: set (or emptied) on every way through.
  row.location = ++row_count_;
  if (layout_ == PlanLayout::Plain) {
    read_plain_row(row);
  } else {
    read_chirp_row(row);
  }
  return true;
}

bool ChannelPlanInput::read_header(PlanRow& row) {
  header_read_ = true;
  // No header at all is an empty plan; comments and empty rows come before it freely.
  do {
    if (!csv_.next(record_)) return false;
  } while (record_.fault.empty() && (all_blank(record_.fields) || record_.comment));
  row.line = record_.line;
  row.location = 0;
  header_bad_ = true;
  if (!record_.fault.empty()) {
    row.problems.push_back("header row: " + record_.fault);
    return false;
  }
  bool plain = false;
  bool chirp = false;
  for (const std::string& title : record_.fields) {
    const std::string name = lower(title);
    plain = plain || name == "tx_mhz";
    chirp = chirp || name == "frequency";
  }
  if (!plain && !chirp) {
    row.problems.emplace_back(
        "the header row names no transmit frequency: a plain list needs a column 'tx_mhz', "
        "a CHIRP list the columns 'Location', 'Frequency', 'Duplex' and 'Offset'");
    return false;
  }
  layout_ = plain ? PlanLayout::Plain : PlanLayout::Chirp;
  name_.title = plain ? "name" : "Name";
  std::array<Column*, 5> plain_columns{&tx_, &rx_, &if_, &step_, &name_};
  std::array<Column*, 6> chirp_columns{&location_, &name_,   &frequency_,
                                       &duplex_,   &offset_, &tstep_};
  const std::span<Column* const> columns =
      plain ? std::span<Column* const>(plain_columns) : std::span<Column* const>(chirp_columns);
  for (std::size_t i = 0; i < record_.fields.size(); ++i) {
    const std::string name = lower(record_.fields[i]);
    for (Column* column : columns) {
      if (name != lower(column->title)) continue;
      if (column->index != Column::absent) {
        row.problems.push_back("the header row names the column " + quoted(column->title) +
                               " twice");
      }
      column->index = i;
    }
  }
  if (!plain) {
    // Where each of CHIRP's own columns stands in this file, to carry them over.
    for (std::size_t i = 0; i < record_.fields.size(); ++i) {
      const std::string name = lower(record_.fields[i]);
      for (std::size_t c = 0; c < chirp::columns.size(); ++c) {
        if (name == lower(chirp::columns[c])) chirp_index_[c] = i;
      }
    }
    for (const Column* column : {&location_, &duplex_, &offset_}) {
      if (column->index == Column::absent) {
        row.problems.push_back("the header row of a CHIRP list has no column " +
                               quoted(column->title));
      }
    }
  }
  if (!row.problems.empty()) return false;
  header_bad_ = false;
  return true;
}

std::vector<InputNote> ChannelPlanInput::notes() const {
  std::vector<InputNote> out;
  if (csv_.foreign_line() != 0) {
    out.push_back({csv_.foreign_line(),
                   "bytes that are not UTF-8, the first of them on this line, are read as "
                   "Windows-1252 (Latin-1)"});
  }
  return out;
}

std::string_view ChannelPlanInput::text_of(const Column& column) const {
  if (column.index >= record_.fields.size()) return {};
  return record_.fields[column.index];
}

const std::string* ChannelPlanInput::field(const Column& column, PlanRow& row) const {
  if (column.index == Column::absent) return nullptr;
  if (column.index >= record_.fields.size()) {
    row.problems.push_back("column " + quoted(column.title) + " is missing");
    return nullptr;
  }
  return &record_.fields[column.index];
}

ParsedEntry ChannelPlanInput::read_cell(std::string_view text, Quantity quantity) const {
  // A unit after the number, as CHIRP takes one ("146.520 MHz", "600 kHz"); a count has
  // none.
  const WithUnit number =
      quantity == Quantity::Count ? WithUnit{text, std::nullopt} : split_unit(text);
  const int column_khz_power = quantity == Quantity::StepKhz ? 0 : mhz_in_khz_power;
  const int power = number.khz_power ? *number.khz_power - column_khz_power : 0;
  // With semicolons for separators the decimal point is a comma, as the spreadsheet
  // that saved them writes it. The entry is the result itself, read into and changed in
  // place: an entry copied is loaded sixteen bytes at a time from the members just
  // stored, which waits on them.
  ParsedEntry entry = csv_.separator() == ';' && number.text.find(',') != std::string_view::npos
                          ? parse_with_decimal_comma(number.text)
                          : parse_entry(number.text);
  if (entry.accepted && power != 0) entry = in_unit(entry.value, power);
  return entry;
}

bool ChannelPlanInput::read_number(const Column& column, PlanRow& row, double& value,
                                   Quantity quantity, const ParsedEntry* parsed) const {
  const std::string* text = field(column, row);
  if (text == nullptr) return false;
  if (parsed != nullptr) return take_number(column, *text, *parsed, quantity, row, value);
  const ParsedEntry entry = read_cell(*text, quantity);
  return take_number(column, *text, entry, quantity, row, value);
}

bool ChannelPlanInput::read_repeated_number(const Column& column, RepeatedCells& repeated,
                                            PlanRow& row, double& value, Quantity quantity) const {
  const std::string* text = field(column, row);
  if (text == nullptr) return false;
  const ParsedEntry& entry = repeated.entry(*text, [&] { return read_cell(*text, quantity); });
  return take_number(column, *text, entry, quantity, row, value);
}

bool ChannelPlanInput::take_number(const Column& column, std::string_view text,
                                   const ParsedEntry& entry, Quantity quantity, PlanRow& row,
                                   double& value) {
  if (entry.accepted && in_range(entry.value, quantity)) {
    value = entry.value;
    return true;
  }
  // The rare bad cell is named apart, so that the reading of every good one stays short.
  note_bad_number(column, text, entry, quantity, row);
  return false;
}

void ChannelPlanInput::note_bad_number(const Column& column, std::string_view text,
                                       const ParsedEntry& entry, Quantity quantity, PlanRow& row) {
  if (!entry.accepted) {
    std::string what = quoted(text) + " is not a number";
    if (!entry.message.empty()) what += " (" + std::string(entry.message) + ")";
    row.problems.push_back(column_problem(column.title, what));
    return;
  }
  row.problems.push_back(column_problem(column.title, quoted(text) + " " + out_of_range(quantity)));
}

void ChannelPlanInput::read_plain_row(PlanRow& row) {
  if (read_number(tx_, row, row.tx_mhz) && row.tx_mhz == 0) {
    const std::string& text = record_.fields[tx_.index];
    row.problems.push_back(
        column_problem(tx_.title, is_blank(text) ? "empty transmit frequency"
                                                 : quoted(text) + " is no transmit frequency"));
  }
  (void)read_number(rx_, row, row.rx_mhz);
  set_source(row.tx_source, tx_.title, text_of(tx_));
  if (row.rx_mhz != 0) {
    set_source(row.rx_source, rx_.title, text_of(rx_));
  } else {
    set_source(row.rx_source, tx_.title);
  }
  // A blank field gives no IF or step, so the plan's own default stands for it.
  row.if_given =
      read_repeated_number(if_, if_cells_, row, row.if_mhz) && !is_blank(record_.fields[if_.index]);
  row.step_given = read_repeated_number(step_, step_cells_, row, row.step_khz, Quantity::StepKhz) &&
                   !is_blank(record_.fields[step_.index]);
  const std::string* name = field(name_, row);
  refill(row.name, name != nullptr ? std::string_view(*name) : std::string_view());
  row.chirp_fields.clear();
}

void ChannelPlanInput::read_chirp_row(PlanRow& row) {
  // CHIRP leaves out a row without a frequency (a slot a spreadsheet kept); so does the
  // plan, with a note.
  // Read once, for the row's skip and its number.
  const bool frequency_read = frequency_.index < record_.fields.size();
  const ParsedEntry frequency =
      frequency_read ? read_cell(text_of(frequency_), Quantity::Mhz) : ParsedEntry{};
  if (frequency_read) {
    const std::string_view text = text_of(frequency_);
    if (is_blank(text) || (frequency.accepted && frequency.value == 0)) {
      row.kind = PlanRow::Kind::Skipped;
      row.note = is_blank(text) ? "the Frequency is empty" : "the Frequency is " + quoted(text);
      row.note += ", and CHIRP leaves such a row out";
      clear_row_texts(row);
      return;
    }
  }
  double location = 0;
  if (const std::int64_t plain = plain_location(text_of(location_)); plain >= 0) {
    row.location = plain;
    row.location_given = true;
  } else if (read_number(location_, row, location, Quantity::Count)) {
    if (location < 0 || location > largest_location || location != std::floor(location)) {
      row.problems.push_back(column_problem(
          location_.title, quoted(record_.fields[location_.index]) + " is not a channel number"));
    } else {
      row.location = static_cast<std::int64_t>(location);
      row.location_given = true;
    }
  }
  const std::string* name = field(name_, row);
  refill(row.name, name != nullptr ? std::string_view(*name) : std::string_view());
  const bool have_frequency = read_number(frequency_, row, row.rx_mhz, Quantity::Mhz,
                                          frequency_read ? &frequency : nullptr);
  if (have_frequency) {
    set_source(row.rx_source, frequency_.title, text_of(frequency_));
  } else {
    clear_source(row.rx_source);
  }
  // TStep is the radio's tuning step, not an entry of the plan: one that is no step
  // leaves the row as it is.
  if (tstep_.index < record_.fields.size()) {
    const std::string_view text = text_of(tstep_);
    const ParsedEntry& entry =
        tstep_cells_.entry(text, [&] { return read_cell(text, Quantity::StepKhz); });
    if (entry.accepted && in_range(entry.value, Quantity::StepKhz)) row.tstep_khz = entry.value;
  }
  if (chirp_fields_) {
    std::array<std::string_view, chirp::columns.size()> texts;
    for (std::size_t c = 0; c < texts.size(); ++c) {
      const std::size_t index = chirp_index_[c];
      texts[c] = index < record_.fields.size() ? std::string_view(record_.fields[index])
                                               : std::string_view();
    }
    row.chirp_fields.assign(texts);
  } else {
    row.chirp_fields.clear();
  }
  if (!read_chirp_transmit(row, have_frequency)) clear_source(row.tx_source);
}

bool ChannelPlanInput::read_chirp_transmit(PlanRow& row, bool have_frequency) {
  const std::string* duplex_text = field(duplex_, row);
  if (duplex_text == nullptr) return false;
  const Duplex duplex = read_duplex(*duplex_text);
  switch (duplex) {
    case Duplex::Unknown:
      row.problems.push_back(column_problem(
          duplex_.title, quoted(*duplex_text) + " is not one of '', '+', '-', 'split', 'off'"));
      return false;
    case Duplex::Off:
      row.receive_only = true;
      return false;
    case Duplex::Simplex:
      row.tx_mhz = row.rx_mhz;
      set_source(row.tx_source, frequency_.title);
      return true;
    case Duplex::Split: {
      // The Offset is then the transmit frequency itself, a new text on nearly every
      // row: read alone, so that it neither looks through the kept offsets nor drops one.
      if (read_number(offset_, row, row.tx_mhz) && row.tx_mhz == 0) {
        row.problems.push_back(column_problem(offset_.title, "empty transmit frequency"));
      }
      // A short row has no Offset field (its problem is said): no text to name either.
      set_source(row.tx_source, offset_.title, text_of(offset_));
      return true;
    }
    case Duplex::Plus:
    case Duplex::Minus: {
      double offset = 0;
      if (!read_repeated_number(offset_, offset_cells_, row, offset) || !have_frequency) {
        return false;
      }
      const ParsedEntry sum = typed_sum(row.rx_mhz, duplex == Duplex::Plus ? offset : -offset);
      if (!sum.accepted) {
        row.problems.push_back(column_problem(offset_.title, "the transmit frequency overflows"));
      } else if (sum.value == 0) {
        row.problems.push_back(column_problem(offset_.title, "the transmit frequency Frequency " +
                                                                 std::string(*duplex_text) +
                                                                 " Offset comes to 0"));
      } else {
        row.tx_mhz = sum.value;
        set_source(row.tx_source, offset_.title);
        return true;
      }
      return false;
    }
  }
  return false;
}

}  // namespace varn
