#include "app/formats/plan_input.hpp"

#include <array>
#include <cmath>
#include <string_view>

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

bool is_blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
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

enum class Duplex { Simplex, Plus, Minus, Split, Off, Unknown };

Duplex read_duplex(std::string_view text) {
  const std::string value = lower(text);
  if (is_blank(value)) return Duplex::Simplex;
  if (value == "+") return Duplex::Plus;
  if (value == "-") return Duplex::Minus;
  if (value == "split") return Duplex::Split;
  if (value == "off") return Duplex::Off;
  return Duplex::Unknown;
}

}  // namespace

bool ChannelPlanInput::next(PlanRow& row) {
  if (header_bad_) return false;
  row.problems.clear();
  if (!header_read_) {
    if (!read_header(row)) return !row.problems.empty();
  }
  if (!csv_.next(record_)) return false;
  row.line = record_.line;
  row.location = ++row_count_;
  row.name.clear();
  row.receive_only = false;
  row.tx_mhz = row.rx_mhz = row.if_mhz = row.step_khz = 0;
  row.if_given = row.step_given = false;
  row.tx_source = row.rx_source = {};
  if (!record_.fault.empty()) {
    row.problems.push_back(record_.fault);
    return true;
  }
  if (layout_ == PlanLayout::Plain) {
    read_plain_row(row);
  } else {
    read_chirp_row(row);
  }
  return true;
}

bool ChannelPlanInput::read_header(PlanRow& row) {
  header_read_ = true;
  if (!csv_.next(record_)) return false;  // no header at all: an empty plan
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
  std::array<Column*, 5> chirp_columns{&location_, &name_, &frequency_, &duplex_, &offset_};
  const std::array<Column*, 5>& columns = plain ? plain_columns : chirp_columns;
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

const std::string* ChannelPlanInput::field(const Column& column, PlanRow& row) const {
  if (column.index == Column::absent) return nullptr;
  if (column.index >= record_.fields.size()) {
    row.problems.push_back("column " + quoted(column.title) + " is missing");
    return nullptr;
  }
  return &record_.fields[column.index];
}

bool ChannelPlanInput::read_number(const Column& column, PlanRow& row, double& value,
                                   Quantity quantity) const {
  const std::string* text = field(column, row);
  if (text == nullptr) return false;
  const ParsedEntry entry = parse_entry(*text);
  if (!entry.accepted) {
    std::string what = quoted(*text) + " is not a number";
    if (!entry.message.empty()) what += " (" + std::string(entry.message) + ")";
    row.problems.push_back(column_problem(column.title, what));
    return false;
  }
  if (!in_range(entry.value, quantity)) {
    row.problems.push_back(
        column_problem(column.title, quoted(*text) + " " + out_of_range(quantity)));
    return false;
  }
  value = entry.value;
  return true;
}

void ChannelPlanInput::read_plain_row(PlanRow& row) {
  if (read_number(tx_, row, row.tx_mhz) && row.tx_mhz == 0) {
    const std::string& text = record_.fields[tx_.index];
    row.problems.push_back(
        column_problem(tx_.title, is_blank(text) ? "empty transmit frequency"
                                                 : quoted(text) + " is no transmit frequency"));
  }
  (void)read_number(rx_, row, row.rx_mhz);
  row.tx_source = {tx_.title, record_.fields[tx_.index]};
  if (row.rx_mhz != 0) {
    row.rx_source = {rx_.title, record_.fields[rx_.index]};
  } else {
    row.rx_source = {tx_.title, {}};
  }
  // A blank field gives no IF or step, so the plan's own default stands for it.
  row.if_given = read_number(if_, row, row.if_mhz) && !is_blank(record_.fields[if_.index]);
  row.step_given = read_number(step_, row, row.step_khz, Quantity::StepKhz) &&
                   !is_blank(record_.fields[step_.index]);
  if (const std::string* name = field(name_, row)) row.name = *name;
}

void ChannelPlanInput::read_chirp_row(PlanRow& row) {
  double location = 0;
  if (read_number(location_, row, location, Quantity::Count)) {
    if (location < 0 || location > largest_location || location != std::floor(location)) {
      row.problems.push_back(column_problem(
          location_.title, quoted(record_.fields[location_.index]) + " is not a channel number"));
    } else {
      row.location = static_cast<std::int64_t>(location);
    }
  }
  if (const std::string* name = field(name_, row)) row.name = *name;
  const bool have_frequency = read_number(frequency_, row, row.rx_mhz);
  if (have_frequency) row.rx_source = {frequency_.title, record_.fields[frequency_.index]};
  if (have_frequency && row.rx_mhz == 0) {
    const std::string& text = record_.fields[frequency_.index];
    row.problems.push_back(column_problem(
        frequency_.title, is_blank(text) ? "empty frequency" : quoted(text) + " is no frequency"));
  }
  const std::string* duplex_text = field(duplex_, row);
  if (duplex_text == nullptr) return;
  const Duplex duplex = read_duplex(*duplex_text);
  switch (duplex) {
    case Duplex::Unknown:
      row.problems.push_back(column_problem(
          duplex_.title, quoted(*duplex_text) + " is not one of '', '+', '-', 'split', 'off'"));
      return;
    case Duplex::Off:
      row.receive_only = true;
      return;
    case Duplex::Simplex:
      row.tx_mhz = row.rx_mhz;
      row.tx_source = {frequency_.title, {}};
      return;
    case Duplex::Split: {
      if (read_number(offset_, row, row.tx_mhz) && row.tx_mhz == 0) {
        row.problems.push_back(column_problem(offset_.title, "empty transmit frequency"));
      }
      row.tx_source = {offset_.title, record_.fields[offset_.index]};
      return;
    }
    case Duplex::Plus:
    case Duplex::Minus: {
      double offset = 0;
      if (!read_number(offset_, row, offset) || !have_frequency) return;
      const ParsedEntry sum = typed_sum(row.rx_mhz, duplex == Duplex::Plus ? offset : -offset);
      if (!sum.accepted) {
        row.problems.push_back(column_problem(offset_.title, "the transmit frequency overflows"));
      } else if (sum.value == 0) {
        row.problems.push_back(column_problem(offset_.title, "the transmit frequency Frequency " +
                                                                 std::string(*duplex_text) +
                                                                 " Offset comes to 0"));
      } else {
        row.tx_mhz = sum.value;
        row.tx_source = {offset_.title, {}};
      }
      return;
    }
  }
}

}  // namespace varn
