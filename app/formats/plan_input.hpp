#pragma once
// A radio's channel plan read from CSV, one row at a time, in one of two layouts told
// apart by the header row:
//   - a CHIRP channel list (Location, Name, Frequency, Duplex, Offset, ...):
//     Frequency is the receive frequency; Duplex "" transmits on it, "+" and "-" that
//     plus or minus Offset, "split" on Offset, and "off" not at all (receive only);
//   - a plain list with the columns tx_mhz and, optionally, rx_mhz, if_mhz, step_khz
//     and name, in any order.
// Column names count in either case; other columns are left alone. Every number is
// read with the dialogue's number syntax, so a row gives the entries the dialogue
// would have had; an empty or 0 entry means "the default", as it does there.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/formats/csv_records.hpp"
#include "calc/plan/plan_row.hpp"
#include "console/number/number_syntax.hpp"

namespace varn {

enum class PlanLayout { Chirp, Plain };

class ChannelPlanInput final : public PlanRows {
 public:
  // What a number stands for, and so the range it must lie in.
  enum class Quantity { Mhz, StepKhz, Count };

  // Without `chirp_fields`, a CHIRP row's own fields are not kept (no writer of
  // CHIRP's format takes the rows).
  explicit ChannelPlanInput(std::FILE* in, bool chirp_fields = true)
      : csv_(in), chirp_fields_(chirp_fields) {}

  // The next row into `row` (buffers reused), or false at the end of the input.
  bool next(PlanRow& row) override;
  // The errno of a failed read, else 0; the input ends at such a failure.
  [[nodiscard]] int read_error() const noexcept override { return csv_.error(); }
  // Where bytes were first read as Windows-1252, when any were.
  [[nodiscard]] std::vector<InputNote> notes() const override;
  // Known once the header row has been read.
  [[nodiscard]] PlanLayout layout() const noexcept { return layout_; }

 private:
  struct Column {
    std::string_view title;
    std::size_t index = absent;
    static constexpr std::size_t absent = static_cast<std::size_t>(-1);
  };

  // The entries of the last texts of a column whose cells take few values (an IF, a
  // step, CHIRP's TStep and Offset), so that a text repeated down the column is read once.
  class RepeatedCells {
   public:
    // The entry of `text`: kept, or read by `read` and kept in place of the oldest.
    template <class Read>
    const ParsedEntry& entry(std::string_view text, Read read) {
      for (std::size_t i = 0; i < used_; ++i) {
        if (slots_[i].text == text) return slots_[i].entry;
      }
      Slot& slot = slots_[next_];
      next_ = (next_ + 1) % slots_.size();
      used_ = std::max(used_, next_ == 0 ? slots_.size() : next_);
      slot.text.assign(text);
      slot.entry = read();
      return slot.entry;
    }

   private:
    struct Slot {
      std::string text;
      ParsedEntry entry;
    };
    std::array<Slot, 4> slots_;
    std::size_t used_ = 0;  // slots filled, from the first
    std::size_t next_ = 0;  // the oldest, to be filled next
  };

  bool read_header(PlanRow& row);
  void read_plain_row(PlanRow& row);
  void read_chirp_row(PlanRow& row);
  // A CHIRP row's transmit side from its Duplex and Offset; whether it set where its
  // transmit frequency was read.
  bool read_chirp_transmit(PlanRow& row, bool have_frequency);
  // The text of a column, empty when the file has no such column or the row is short.
  [[nodiscard]] std::string_view text_of(const Column& column) const;
  // The field of a column, or nullptr (with the problem noted) when the row is short.
  const std::string* field(const Column& column, PlanRow& row) const;
  // A cell's number as the dialogue reads it, in the quantity's unit: a unit after it
  // converted, a decimal comma where the separator is ';'.
  [[nodiscard]] ParsedEntry read_cell(std::string_view text, Quantity quantity) const;
  // A field's number into `value`, or its problem noted; `parsed` is the field's
  // read_cell() when the row has read it already.
  bool read_number(const Column& column, PlanRow& row, double& value,
                   Quantity quantity = Quantity::Mhz, const ParsedEntry* parsed = nullptr) const;
  // The same for a column of few values, its texts' entries kept in `repeated`.
  bool read_repeated_number(const Column& column, RepeatedCells& repeated, PlanRow& row,
                            double& value, Quantity quantity = Quantity::Mhz) const;
  // The number of a cell that read_cell() gave `entry` for into `value`, or its problem
  // noted.
  static bool take_number(const Column& column, std::string_view text, const ParsedEntry& entry,
                          Quantity quantity, PlanRow& row, double& value);
  // Why a cell that read_cell() gave `entry` for is no number of the quantity.
  static void note_bad_number(const Column& column, std::string_view text, const ParsedEntry& entry,
                              Quantity quantity, PlanRow& row);

  CsvReader csv_;
  bool chirp_fields_;
  CsvRecord record_;
  bool header_read_ = false;
  bool header_bad_ = false;
  PlanLayout layout_ = PlanLayout::Plain;
  std::int64_t row_count_ = 0;
  // Plain list.
  Column tx_{"tx_mhz"}, rx_{"rx_mhz"}, if_{"if_mhz"}, step_{"step_khz"}, name_{"name"};
  // CHIRP list; Name is shared.
  Column location_{"Location"}, frequency_{"Frequency"}, duplex_{"Duplex"}, offset_{"Offset"},
      tstep_{"TStep"};
  RepeatedCells if_cells_, step_cells_, offset_cells_, tstep_cells_;
  // Where each of CHIRP's 21 columns stands in the file (Column::absent where not).
  std::array<std::size_t, 21> chirp_index_ = absent_columns();
  static constexpr std::array<std::size_t, 21> absent_columns() {
    std::array<std::size_t, 21> out{};
    out.fill(Column::absent);
    return out;
  }
};

}  // namespace varn
